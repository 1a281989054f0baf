#include "questions/CryptoLibrary.h"

#include "platform/base/SharedLibrary.h"

const CryptoLibrary::Functions& CryptoLibrary::evp() {
  // Kept loaded until the process ends; OpenSSL 3's name on Debian and most Linux systems,
  // then the development link.
  static engine::SharedLibrary library;
  static const auto table = engine::loadTable<Functions>(
      library, {"libcrypto.so.3", "libcrypto.so"}, "cipher", [](const engine::SharedLibrary& l, Functions& f) {
        return l.find("EVP_EncodeBlock", f.EncodeBlock) && l.find("EVP_DecodeBlock", f.DecodeBlock) &&
               l.find("EVP_Digest", f.Digest) && l.find("EVP_md5", f.md5) &&
               l.find("EVP_CIPHER_CTX_new", f.CIPHER_CTX_new) && l.find("EVP_CIPHER_CTX_free", f.CIPHER_CTX_free) &&
               l.find("EVP_des_ede3_cbc", f.des_ede3_cbc) && l.find("EVP_CipherInit_ex", f.CipherInit_ex) &&
               l.find("EVP_CipherUpdate", f.CipherUpdate) && l.find("EVP_CipherFinal_ex", f.CipherFinal_ex);
      });
  return table.get();
}
