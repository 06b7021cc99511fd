/*
 * These deleters let std::unique_ptr own OpenSSL keys, key contexts, BIOs and digest contexts, so
 * each object is freed on every return path. The bool conversion of a handle tests whether the
 * OpenSSL constructor returned null.
 */
#pragma once

#include <openssl/bio.h>
#include <openssl/evp.h>

#include <memory>

// OpenSSL objects that free themselves.
namespace signature::openssl {

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct KeyContextFree {
    void operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); }
};
struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct DigestFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using KeyContext = std::unique_ptr<EVP_PKEY_CTX, KeyContextFree>;
using Bio = std::unique_ptr<BIO, BioFree>;
using Digest = std::unique_ptr<EVP_MD_CTX, DigestFree>;

}  // namespace signature::openssl
