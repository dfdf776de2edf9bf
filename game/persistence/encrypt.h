#pragma once
// Password-based encryption of small byte arrays and texts, their Base64 forms, and the MD5
// digest that turns names into opaque identifiers.
//
// The password is always a name the caller already has (a preference key, a file name); the
// salt is the MD5 of that name, so one password always gives the same key and vector. That is
// what lets data from earlier releases be read back, so none of these parameters may change:
//
//   AES-128-CBC, PKCS#7 padding (a full block when the input is block-aligned)
//   key | iv = PBKDF2-HMAC-SHA1(UTF-8 password, MD5(UTF-8 password), 1000 iterations, 32 bytes)
//   cipher text = the raw CBC output: no header, salt, vector, length or tag
//   text form   = Base64, standard alphabet, "=" padding, no line breaks
//
// A derived key and vector depend on the password only, so they are kept per password for
// the life of the process: a read-then-write-back of one entry derives once.
//
// There is no integrity check: a wrong password usually fails on the padding, but may yield
// garbage. Failures are logged at information level with their full text and come back as
// absent results; nothing is thrown.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/persistence/bytes.h"

namespace game {

class Encrypt {
  public:
    static constexpr int Iterations = 1000;
    static constexpr std::size_t BlockSize = 16;

    // Absent when `bytes` or `password` is absent or empty (no log line); else the cipher
    // text, or absent on failure.
    static std::optional<Bytes> EncryptToBytes(std::optional<ByteView> bytes,
                                               std::optional<std::string_view> password);
    // The same guards; absent on failure (wrong password, damaged data), with a log line.
    static std::optional<Bytes> DecryptToBytes(std::optional<ByteView> bytes,
                                               std::optional<std::string_view> password);

    // Base64 of EncryptToBytes; absent when that is absent.
    static std::optional<std::string> EncryptToString(std::optional<ByteView> rawBytes,
                                                      std::optional<std::string_view> password);
    // The same over the UTF-8 bytes of `rawString`.
    static std::optional<std::string> EncryptToString(std::optional<std::string_view> rawString,
                                                      std::optional<std::string_view> password);
    // Base64-decodes (absent, with a log line, on invalid Base64), then DecryptToBytes.
    static std::optional<Bytes> DecryptToBytes(std::optional<std::string_view> encryptedString,
                                               std::optional<std::string_view> password);
    // The previous operation as text; absent when that is absent or empty.
    static std::optional<std::string> DecryptToString(
        std::optional<std::string_view> encryptedString, std::optional<std::string_view> password);

    // MD5 of the UTF-8 bytes of `key`: 16 bytes (empty, with a log line, only when the
    // platform refuses MD5).
    static Bytes GetHashBytes(std::string_view key);
    // The digest as 32 upper-case hexadecimal digits; absent when the digest is empty.
    static std::optional<std::string> GetHash(std::string_view key);

    // Building blocks, shared with the ranking files.
    enum class CipherMode { Encrypting, Decrypting };
    // The cipher itself, without the empty-input guard (a ranking file of no records is one
    // block of padding). `operation` names the caller in the log line of a failure.
    static std::optional<Bytes> Transform(ByteView input, std::string_view password,
                                          CipherMode mode, std::string_view operation);
    static std::string ToBase64(ByteView bytes);
    // Strict standard Base64: a length that is a multiple of 4, the 64 letters, and "=" only
    // as the last one or two characters. Absent otherwise, with the reason in `error`.
    static std::optional<Bytes> FromBase64(std::string_view text, std::string* error = nullptr);
    static std::string ToHex(ByteView bytes);  // upper case, two digits per byte

    // Key derivations run so far by this process (diagnostics, benchmarks).
    static std::uint64_t KeyDerivations();
    // Empties the kept keys, so the next use of each password derives again.
    static void ForgetDerivedKeys();
};

}  // namespace game
