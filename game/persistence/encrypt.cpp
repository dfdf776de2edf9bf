/*
 * Encrypts and decrypts byte arrays with a key derived from a password, and converts bytes to and
 * from Base64 and hexadecimal. The text overloads convert and hand over to the byte overloads,
 * which turn away empty input and call Transform. Transform gets its key from DeriveKey, which
 * looks in a process-wide cache before running the slow derivation. Failures of the cipher, the
 * digest or the decoding go through LogFailure, which also empties the OpenSSL error queue, and
 * reach the caller as absent or empty results.
 */
#include "game/persistence/encrypt.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <array>
#include <atomic>
#include <climits>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "engine/core/log.h"

namespace game {

namespace {

// The OpenSSL error queue, oldest first, emptied.
std::string TakeOpenSslErrors() {
    std::string text;
    // ERR_get_error removes the entry it returns and gives 0 once the queue is empty, which ends
    // the loop.
    while (unsigned long code = ERR_get_error()) {
        std::array<char, 256> buffer{};
        ERR_error_string_n(code, buffer.data(), buffer.size());
        if (!text.empty()) text += "; ";
        text += buffer.data();
    }
    return text;
}

void LogFailure(std::string_view operation, std::string_view kind, std::string_view message) {
    std::string line =
        std::string(operation) + " failed: " + std::string(kind) + ": " + std::string(message);
    const std::string queue = TakeOpenSslErrors();
    if (!queue.empty()) line += " [" + queue + "]";
    engine::Log::Info(line);
}

// Lets a unique_ptr free the context on every return path of Transform.
struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

// Key (16 bytes) then vector (16 bytes).
using DerivedKey = std::array<unsigned char, 32>;

bool Md5(ByteView data, std::array<unsigned char, 16>& out) {
    unsigned int length = 0;
    return EVP_Digest(data.data(), data.size(), out.data(), &length, EVP_md5(), nullptr) == 1 &&
           length == out.size();
}

// The derivation is most of the cost of an encrypted read or write, and one name always gives
// the same key, so keys are kept per name for the life of the process. A process walks a small
// set of names (preference keys, stage names); past kMaxKeys (a tool walking a large file) the
// cache starts over rather than grow without bound. The mutex is for tools and tests that
// might use the cipher off the main thread.
struct KeyCache {
    static constexpr std::size_t kMaxKeys = 4096;
    std::mutex mutex;
    std::unordered_map<std::string, DerivedKey> keys;
    // Atomic because it is raised and read without holding the mutex.
    std::atomic<std::uint64_t> derivations{0};
};

KeyCache& Keys() {
    static KeyCache cache;
    return cache;
}

// False, with a log line, when the platform refuses the digest or the derivation.
bool DeriveKey(std::string_view password, std::string_view operation, DerivedKey& out) {
    KeyCache& cache = Keys();
    {
        // The lock covers only the lookup, so a slow derivation does not hold up other threads.
        // Two threads may then derive the same name at once; both get the same key, and the later
        // emplace changes nothing.
        std::lock_guard lock(cache.mutex);
        if (auto it = cache.keys.find(std::string(password)); it != cache.keys.end()) {
            out = it->second;
            return true;
        }
    }
    std::array<unsigned char, 16> salt{};
    if (!Md5(AsBytes(password), salt)) {
        LogFailure(operation, "CryptographicError", "MD5 digest of the password unavailable");
        return false;
    }
    // An empty view may carry a null pointer, so a real one is passed with length 0.
    const char* pass = password.empty() ? "" : password.data();
    // Counted before the call, so a derivation that fails is included, while a cache hit is not.
    cache.derivations.fetch_add(1, std::memory_order_relaxed);
    if (PKCS5_PBKDF2_HMAC(pass, static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), Encrypt::Iterations, EVP_sha1(),
                          static_cast<int>(out.size()), out.data()) != 1) {
        LogFailure(operation, "CryptographicError", "key derivation failed");
        return false;
    }
    std::lock_guard lock(cache.mutex);
    // With 4096 names held, the next new one empties the map and becomes its only entry. Callers
    // hold copies of their keys, so clearing does not affect them.
    if (cache.keys.size() >= KeyCache::kMaxKeys) cache.keys.clear();
    cache.keys.emplace(std::string(password), out);
    return true;
}

// Leaves out "=", which FromBase64 handles by its position.
bool IsBase64Letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

}  // namespace

std::optional<Bytes> Encrypt::Transform(ByteView input, std::string_view password, CipherMode mode,
                                        std::string_view operation) {
    const bool encrypting = mode == CipherMode::Encrypting;
    // OpenSSL takes lengths as int. Keeping one block below INT_MAX means that the output, up to
    // 16 bytes longer than the input, also stays within that range.
    if (input.size() > static_cast<std::size_t>(INT_MAX) - BlockSize ||
        password.size() > static_cast<std::size_t>(INT_MAX)) {
        LogFailure(operation, "ArgumentError", "input too large");
        return std::nullopt;
    }
    DerivedKey derived;
    if (!DeriveKey(password, operation, derived)) return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> ctx(EVP_CIPHER_CTX_new());
    // The first 16 derived bytes are the key and the next 16 the vector; swapping them would make
    // existing data unreadable.
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, derived.data(),
                                  derived.data() + 16, encrypting ? 1 : 0) != 1) {
        LogFailure(operation, "CryptographicError", "cipher unavailable");
        return std::nullopt;
    }
    // Padding adds 1 to 16 bytes, so one extra block is enough: 20 bytes become 32, 16 become 32,
    // and none become 16.
    Bytes output(input.size() + BlockSize);
    int written = 0;
    int final = 0;
    // An empty span may have no storage; the cipher still needs a valid pointer.
    static const unsigned char kNothing = 0;
    const unsigned char* in = input.empty() ? &kNothing : input.data();
    if (EVP_CipherUpdate(ctx.get(), output.data(), &written, in, static_cast<int>(input.size())) !=
            1 ||
        EVP_CipherFinal_ex(ctx.get(), output.data() + written, &final) != 1) {
        Bytes().swap(output);
        // The length test separates cut-off data from a bad final block: 30 bytes give the first
        // message, 32 bytes that do not unpad give the second.
        LogFailure(operation, "CryptographicError",
                   encrypting ? "encryption failed"
                   : input.size() % BlockSize != 0
                       ? "the length of the data to decrypt is not a multiple of the block size"
                       : "padding is invalid (wrong password or damaged data)");
        return std::nullopt;
    }
    // The update and final steps each report their own count. Decrypting the 32 bytes made from
    // 20, the update writes 16 and holds back the last block, and the final step writes the
    // remaining 4.
    output.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(final));
    return output;
}

std::optional<Bytes> Encrypt::EncryptToBytes(std::optional<ByteView> bytes,
                                             std::optional<std::string_view> password) {
    if (!bytes || bytes->empty() || !password || password->empty()) return std::nullopt;
    return Transform(*bytes, *password, CipherMode::Encrypting, "Encrypt.EncryptToBytes");
}

std::optional<Bytes> Encrypt::DecryptToBytes(std::optional<ByteView> bytes,
                                             std::optional<std::string_view> password) {
    if (!bytes || bytes->empty() || !password || password->empty()) return std::nullopt;
    return Transform(*bytes, *password, CipherMode::Decrypting, "Encrypt.DecryptToBytes");
}

std::optional<std::string> Encrypt::EncryptToString(std::optional<ByteView> rawBytes,
                                                    std::optional<std::string_view> password) {
    auto cipher = EncryptToBytes(rawBytes, password);
    if (!cipher) return std::nullopt;
    return ToBase64(*cipher);
}

std::optional<std::string> Encrypt::EncryptToString(std::optional<std::string_view> rawString,
                                                    std::optional<std::string_view> password) {
    // Only an absent text is caught here; an empty one becomes an empty view, which EncryptToBytes
    // turns away.
    if (!rawString) return std::nullopt;
    return EncryptToString(std::optional<ByteView>(AsBytes(*rawString)), password);
}

std::optional<Bytes> Encrypt::DecryptToBytes(std::optional<std::string_view> encryptedString,
                                             std::optional<std::string_view> password) {
    // Empty values pass this check. An empty text decodes to no bytes, and the byte overload then
    // refuses it, or an empty password, without a log line. Invalid Base64 is logged even when the
    // password is empty.
    if (!encryptedString || !password) return std::nullopt;
    std::string error;
    auto cipher = FromBase64(*encryptedString, &error);
    if (!cipher) {
        LogFailure("Encrypt.DecryptToBytes", "FormatError", error);
        return std::nullopt;
    }
    // The explicit optional<ByteView> selects the byte overload. The view borrows `cipher`, which
    // lives until the call has returned.
    return DecryptToBytes(std::optional<ByteView>(*cipher), password);
}

std::optional<std::string> Encrypt::DecryptToString(std::optional<std::string_view> encryptedString,
                                                    std::optional<std::string_view> password) {
    auto plain = DecryptToBytes(encryptedString, password);
    // A lone block of padding decrypts successfully to zero bytes, so emptiness is tested apart
    // from failure.
    if (!plain || plain->empty()) return std::nullopt;
    return std::string(AsText(*plain));
}

std::uint64_t Encrypt::KeyDerivations() {
    // Relaxed order is enough, as the count stands alone and no other data is read on the strength
    // of it.
    return Keys().derivations.load(std::memory_order_relaxed);
}

void Encrypt::ForgetDerivedKeys() {
    KeyCache& cache = Keys();
    std::lock_guard lock(cache.mutex);
    // The keys are overwritten before the map releases their memory. OPENSSL_cleanse is used
    // because a plain memset just before a release may be optimized away. The derivation count is
    // left as it is.
    for (auto& [name, key] : cache.keys) OPENSSL_cleanse(key.data(), key.size());
    cache.keys.clear();
}

Bytes Encrypt::GetHashBytes(std::string_view key) {
    std::array<unsigned char, 16> digest{};
    if (!Md5(AsBytes(key), digest)) {
        LogFailure("Encrypt.GetHashBytes", "CryptographicError", "MD5 digest unavailable");
        return {};
    }
    return Bytes(digest.begin(), digest.end());
}

std::optional<std::string> Encrypt::GetHash(std::string_view key) {
    const Bytes digest = GetHashBytes(key);
    // A successful digest has 16 bytes, even for an empty key, so an empty result can only mean
    // failure.
    if (digest.empty()) return std::nullopt;
    return ToHex(digest);
}

std::string Encrypt::ToHex(ByteView bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        // The high half comes first: 0xAF gives 10 and 15, written "AF".
        text += kDigits[b >> 4];
        text += kDigits[b & 0x0F];
    }
    return text;
}

std::string Encrypt::ToBase64(ByteView bytes) {
    if (bytes.empty()) return {};
    // Every started group of 3 bytes takes 4 characters, plus one for the terminator: 5 bytes need
    // 2 groups, so 9 are reserved and the resize below keeps 8.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    // EVP_EncodeBlock writes no line breaks (unlike the streaming encoder) and a terminator.
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                       static_cast<int>(bytes.size()));
    text.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return text;
}

// Checks length and letters before decoding, because EVP_DecodeBlock alone would accept white
// space at the ends.
std::optional<Bytes> Encrypt::FromBase64(std::string_view text, std::string* error) {
    auto fail = [&](std::string reason) -> std::optional<Bytes> {
        if (error) *error = std::move(reason);
        return std::nullopt;
    };
    if (text.size() % 4 != 0)
        return fail("the input is not a valid Base-64 string: its length " +
                    std::to_string(text.size()) + " is not a multiple of 4");
    if (text.size() > static_cast<std::size_t>(INT_MAX))
        return fail("the input is too long for Base-64 decoding");
    std::size_t padding = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // "=" counts only in the last two places, and in the second to last only when another
        // follows. "QQ==" gives a padding of 2, while "QQ=Q" falls through to the letter test and
        // fails at position 2.
        if (c == '=' && i + 2 >= text.size()) {
            if (i + 1 == text.size() || text[i + 1] == '=') {
                ++padding;
                continue;
            }
        }
        if (!IsBase64Letter(c) || padding > 0)
            return fail("the input is not a valid Base-64 string: unexpected character at " +
                        std::to_string(i));
    }
    if (text.empty()) return Bytes{};
    // Sized for full groups, padding included: "QQ==" decodes to 3 bytes, and the last resize
    // drops 2, leaving the single byte 0x41.
    Bytes bytes(text.size() / 4 * 3);
    // EVP_DecodeBlock counts the padding characters as decoded zero bytes.
    const int length =
        EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                        static_cast<int>(text.size()));
    if (length < 0 || static_cast<std::size_t>(length) != bytes.size()) {
        // Empties the queue, so that errors left by the decoder do not turn up in a later log line
        // about something else.
        TakeOpenSslErrors();
        return fail("the input is not a valid Base-64 string");
    }
    bytes.resize(bytes.size() - padding);
    return bytes;
}

}  // namespace game
