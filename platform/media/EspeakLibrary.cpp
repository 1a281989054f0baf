#include "platform/media/EspeakLibrary.h"

#include "platform/base/SharedLibrary.h"

namespace engine {

const EspeakLibrary::Functions& EspeakLibrary::api() {
  // Kept loaded until the process ends, as espeak-ng is never terminated; the name on Debian
  // and most Linux systems, then the development link.
  static SharedLibrary library;
  static const auto table = loadTable<Functions>(
      library, {"libespeak-ng.so.1", "libespeak-ng.so"}, "speech", [](const SharedLibrary& l, Functions& f) {
        return l.find("espeak_ng_InitializePath", f.ng_InitializePath) &&
               l.find("espeak_ng_Initialize", f.ng_Initialize) &&
               l.find("espeak_ng_ClearErrorContext", f.ng_ClearErrorContext) &&
               l.find("espeak_ng_InitializeOutput", f.ng_InitializeOutput) &&
               l.find("espeak_ng_GetSampleRate", f.ng_GetSampleRate) &&
               l.find("espeak_ng_GetStatusCodeMessage", f.ng_GetStatusCodeMessage) &&
               l.find("espeak_SetSynthCallback", f.SetSynthCallback) &&
               l.find("espeak_SetVoiceByProperties", f.SetVoiceByProperties) && l.find("espeak_Synth", f.Synth) &&
               l.find("espeak_GetCurrentVoice", f.GetCurrentVoice);
      });
  return table.get();
}

}  // namespace engine
