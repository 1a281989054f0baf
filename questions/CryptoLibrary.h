#pragma once

#include <openssl/evp.h>

/// OpenSSL's libcrypto, loaded with the first digest, cipher or Base64 call rather than with
/// the program: nothing before the first frame ciphers, and the library would cost every
/// start its loading. The functions are libcrypto's own, under their names without "EVP_".
class CryptoLibrary {
 public:
  struct Functions {
    decltype(&::EVP_EncodeBlock) EncodeBlock = nullptr;
    decltype(&::EVP_DecodeBlock) DecodeBlock = nullptr;
    decltype(&::EVP_Digest) Digest = nullptr;
    decltype(&::EVP_md5) md5 = nullptr;
    decltype(&::EVP_CIPHER_CTX_new) CIPHER_CTX_new = nullptr;
    decltype(&::EVP_CIPHER_CTX_free) CIPHER_CTX_free = nullptr;
    decltype(&::EVP_des_ede3_cbc) des_ede3_cbc = nullptr;
    decltype(&::EVP_CipherInit_ex) CipherInit_ex = nullptr;
    decltype(&::EVP_CipherUpdate) CipherUpdate = nullptr;
    decltype(&::EVP_CipherFinal_ex) CipherFinal_ex = nullptr;
  };

  /// The library's functions, loaded on the first call (from any thread); throws
  /// std::runtime_error when the library or one of them is not there.
  static const Functions& evp();
};
