#pragma once

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

namespace engine {

/// espeak-ng, loaded with the first synthesis rather than with the program: speech is heard
/// only in a round, and the library with its sound-output libraries would cost every start
/// its loading. The functions are espeak-ng's own, under their names without "espeak_".
class EspeakLibrary {
 public:
  struct Functions {
    decltype(&::espeak_ng_InitializePath) ng_InitializePath = nullptr;
    decltype(&::espeak_ng_Initialize) ng_Initialize = nullptr;
    decltype(&::espeak_ng_ClearErrorContext) ng_ClearErrorContext = nullptr;
    decltype(&::espeak_ng_InitializeOutput) ng_InitializeOutput = nullptr;
    decltype(&::espeak_ng_GetSampleRate) ng_GetSampleRate = nullptr;
    decltype(&::espeak_ng_GetStatusCodeMessage) ng_GetStatusCodeMessage = nullptr;
    decltype(&::espeak_SetSynthCallback) SetSynthCallback = nullptr;
    decltype(&::espeak_SetVoiceByProperties) SetVoiceByProperties = nullptr;
    decltype(&::espeak_Synth) Synth = nullptr;
    decltype(&::espeak_GetCurrentVoice) GetCurrentVoice = nullptr;
  };

  /// The library's functions, loaded on the first call (from any thread); throws
  /// std::runtime_error when the library or one of them is not there.
  static const Functions& api();
};

}  // namespace engine
