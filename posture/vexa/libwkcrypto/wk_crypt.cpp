// The cipher's front end: the checks of its steps, and the one-shots made of them.
#include "wk_crypt.h"

#include "Owner.h"
#include "Posix.h"
#include "ReplaceFile.h"
#include "UniqueFd.h"
#include "wk_crypt_openssl.h"
#include "wk_crypto_handle.h"
#include "wk_file.h"

#include <fcntl.h>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/stat.h>

struct wk_crypt_handle {
    wk_crypt_openssl_handle* backend = nullptr;
    decltype(&wk_crypt_encrypt_init_openssl) encryptInit = wk_crypt_encrypt_init_openssl;
    decltype(&wk_crypt_encrypt_update_openssl) encryptUpdate = wk_crypt_encrypt_update_openssl;
    decltype(&wk_crypt_encrypt_final_openssl) encryptFinal = wk_crypt_encrypt_final_openssl;
    decltype(&wk_crypt_decrypt_init_openssl) decryptInit = wk_crypt_decrypt_init_openssl;
    decltype(&wk_crypt_decrypt_update_openssl) decryptUpdate = wk_crypt_decrypt_update_openssl;
    decltype(&wk_crypt_decrypt_final_openssl) decryptFinal = wk_crypt_decrypt_final_openssl;
    decltype(&wk_crypt_free_openssl) release = wk_crypt_free_openssl;
};

namespace {

struct Keying {
    const uint8_t* key;
    uint32_t keyLength;
    const uint8_t* iv;
    uint32_t ivLength;

    bool hasKey() const { return key && keyLength > 0; }
};

bool isComplete(const wk_crypt_handle* handle) {
    return handle && handle->backend;
}

int initStep(const Caller& caller, const char* failureLine, wk_crypt_handle* handle,
             decltype(&wk_crypt_handle::encryptInit) slot, const Keying& keying) {
    return runStep(caller, failureLine, handle && keying.hasKey(), isComplete(handle), [&] {
        if (!keying.iv) {
            caller.log(WK_LEVEL_TRACE, "No IV provided");
        }
        return (handle->*slot)(handle->backend, keying.key, keying.keyLength, keying.iv, keying.ivLength);
    });
}

/// All in which enciphering and deciphering differ.
struct Direction {
    decltype(&wk_crypt_encrypt_init) init;
    decltype(&wk_crypt_encrypt_update) update;
    decltype(&wk_crypt_encrypt_final) final;
    const char* initFailed;
    const char* updateFailed;
    const char* finalFailed;
};

constexpr Direction kEncrypt{
    wk_crypt_encrypt_init,          wk_crypt_encrypt_update,          wk_crypt_encrypt_final,
    "wk_crypt_encrypt_init failed", "wk_crypt_encrypt_update failed", "wk_crypt_encrypt_final failed",
};
constexpr Direction kDecrypt{
    wk_crypt_decrypt_init,          wk_crypt_decrypt_update,          wk_crypt_decrypt_final,
    "wk_crypt_decrypt_init failed", "wk_crypt_decrypt_update failed", "wk_crypt_decrypt_final failed",
};

/// One message of a one-shot, with a handle of its own. A step that fails says so in the log.
class Message {
public:
    Message(const Caller& caller, const Direction& direction, int algorithm)
        : m_caller(caller), m_direction(direction), m_handle(wk_crypt_init(algorithm)) {
        check(m_handle ? WK_SUCCESS : WK_FAILURE, "Unable to obtain handle");
    }

    explicit operator bool() const { return m_handle != nullptr; }

    bool init(const Keying& keying) {
        return check(m_direction.init(m_handle.get(), keying.key, keying.keyLength, keying.iv, keying.ivLength),
                     m_direction.initFailed);
    }
    bool update(uint8_t* out, int& written, const uint8_t* in, uint32_t inLength) {
        return check(m_direction.update(m_handle.get(), out, &written, in, inLength), m_direction.updateFailed);
    }
    bool final(uint8_t* out, int& written) {
        return check(m_direction.final(m_handle.get(), out, &written), m_direction.finalFailed);
    }

private:
    bool check(int result, const char* failureLine) const {
        if (result != WK_SUCCESS) {
            m_caller.log(WK_LEVEL_ERROR, failureLine);
        }
        return result == WK_SUCCESS;
    }

    const Caller& m_caller;
    const Direction& m_direction;
    Owner<wk_crypt_handle, wk_crypt_free> m_handle;
};

int transformBuffer(const Caller& caller, const Direction& direction, int algorithm, const Keying& keying,
                    const uint8_t* in, uint32_t inLength, uint8_t* out, int* written) {
    if (!in || inLength == 0 || !keying.hasKey() || !out || !written) {
        return caller.fail("invalid input");
    }
    Message message{caller, direction, algorithm};
    int count = 0;
    if (!message || !message.init(keying) || !message.update(out, count, in, inLength)) {
        return WK_FAILURE;
    }
    *written = count;
    if (!message.final(out + count, count)) {
        return WK_FAILURE;
    }
    *written += count;
    return WK_SUCCESS;
}

constexpr char kWriteFailed[] = "Unable to write output file";
constexpr char kNoMemory[] = "memory allocation failure";

/// The output file, opened ahead of the work as the guarded open does. It takes the new contents whole, or keeps its
/// old ones; a file made here goes again unless it took them. The contents go to a draft beside it as they come, and
/// the draft takes its name at the end. Only where there can be no draft are they held in memory until then, wiped
/// afterwards, since they may be a secret. Either way the input may be the output itself.
class Output {
public:
    explicit Output(const char* path)
        : m_path(path), m_file(wk_file_open(path, O_WRONLY | O_CREAT | O_EXCL, S_IRUSR | S_IWUSR)), m_isNew(m_file) {
        if (!m_file) {
            m_file = UniqueFd{wk_file_open(path, O_WRONLY, 0)};
        }
        struct stat old {};
        if (m_file && fstat(m_file.get(), &old) == 0) {
            m_draft.emplace(path, old);
            if (!*m_draft) {
                m_draft.reset();
            }
        }
    }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    ~Output() {
        platform::wipe(m_contents.data(), m_contents.size());
        if (m_isNew && !m_replaced) {
            unlink(m_path);
        }
    }

    explicit operator bool() const { return static_cast<bool>(m_file); }

    /// The line for a failure of `reserve` or `write`.
    const char* failureLine() const { return m_draft ? kWriteFailed : kNoMemory; }

    /// Makes room for `size` bytes where they are to be held in memory, since growing would leave copies behind.
    bool reserve(off_t size) {
        return m_draft || size <= 0 || hold([&] { m_contents.reserve(static_cast<size_t>(size)); });
    }

    bool write(const uint8_t* bytes, int size) {
        const std::string_view piece{reinterpret_cast<const char*>(bytes), static_cast<size_t>(size)};
        return m_draft ? m_draft->write(piece) : hold([&] { m_contents.append(piece); });
    }

    /// Gives the output what was written, or leaves it as it was.
    bool replace() {
        m_replaced = m_draft
                         ? m_draft->finish() && m_draft->rename()
                         : platform::replaceOpenFile(m_file.get(), m_path, m_contents) == platform::ReplaceResult::Done;
        return m_file.close() && m_replaced;
    }

private:
    /// False where memory runs out, which must not reach the caller as an exception.
    template <typename Action>
    static bool hold(const Action& action) {
        try {
            action();
            return true;
        } catch (const std::bad_alloc&) {
            return false;
        } catch (const std::length_error&) {
            return false;
        }
    }

    const char* m_path;
    UniqueFd m_file;
    bool m_isNew;
    std::optional<platform::Draft> m_draft;
    std::string m_contents;
    bool m_replaced = false;
};

int transformContents(const Caller& caller, Message& message, const UniqueFd& input, Output& output) {
    uint8_t in[1024];
    uint8_t out[sizeof in + WK_CRYPT_BLOCK_SIZE];
    const ScopeExit wipe{[&] {
        platform::wipe(in, sizeof in);
        platform::wipe(out, sizeof out);
    }};
    struct stat status {};
    if (fstat(input.get(), &status) == 0 && !output.reserve(status.st_size + off_t{WK_CRYPT_BLOCK_SIZE})) {
        return caller.fail(output.failureLine());
    }
    for (bool atEnd = false; !atEnd;) {
        const int count = wk_file_read(input.get(), in, sizeof in);
        if (count < 0) {
            return caller.fail("Unable to read input file");
        }
        atEnd = count == 0;
        int produced = 0;
        if (!(atEnd ? message.final(out, produced) : message.update(out, produced, in, static_cast<uint32_t>(count)))) {
            return WK_FAILURE;
        }
        if (!output.write(out, produced)) {
            return caller.fail(output.failureLine());
        }
    }
    return output.replace() ? WK_SUCCESS : caller.fail(kWriteFailed);
}

int transformFile(const Caller& caller, const Direction& direction, int algorithm, const Keying& keying,
                  const char* inPath, const char* outPath) {
    if (!keying.hasKey() || !inPath || !outPath) {
        return caller.fail("invalid input");
    }
    Message message{caller, direction, algorithm};
    if (!message) {
        return WK_FAILURE;
    }
    const UniqueFd input{wk_file_open(inPath, O_RDONLY, 0)};
    if (!input) {
        return caller.fail("Unable to open input file");
    }
    Output output{outPath};
    if (!output) {
        return caller.fail("Unable to open output file");
    }
    return message.init(keying) ? transformContents(caller, message, input, output) : WK_FAILURE;
}

} // namespace

wk_crypt_handle* wk_crypt_init(int algorithm) {
    return makeHandle(WK_CALLER, wk_crypt_free, [&] { return wk_crypt_init_openssl(algorithm); });
}

int wk_crypt_free(wk_crypt_handle* handle) {
    return releaseHandle(WK_CALLER, handle);
}

int wk_crypt_encrypt_init(wk_crypt_handle* handle, const uint8_t* key, uint32_t keyLength, const uint8_t* iv,
                          uint32_t ivLength) {
    return initStep(WK_CALLER, "encrypting init failed", handle, &wk_crypt_handle::encryptInit,
                    {key, keyLength, iv, ivLength});
}

int wk_crypt_encrypt_update(wk_crypt_handle* handle, uint8_t* out, int* written, const uint8_t* in, uint32_t inLength) {
    return runStep(WK_CALLER, "encrypting update failed", handle && out && written && in && inLength > 0,
                   isComplete(handle),
                   [&] { return handle->encryptUpdate(handle->backend, out, written, in, inLength); });
}

int wk_crypt_encrypt_final(wk_crypt_handle* handle, uint8_t* out, int* written) {
    return runStep(WK_CALLER, "encrypting final failed", handle && out && written, isComplete(handle),
                   [&] { return handle->encryptFinal(handle->backend, out, written); });
}

int wk_crypt_decrypt_init(wk_crypt_handle* handle, const uint8_t* key, uint32_t keyLength, const uint8_t* iv,
                          uint32_t ivLength) {
    return initStep(WK_CALLER, "decrypting init failed", handle, &wk_crypt_handle::decryptInit,
                    {key, keyLength, iv, ivLength});
}

int wk_crypt_decrypt_update(wk_crypt_handle* handle, uint8_t* out, int* written, const uint8_t* in, uint32_t inLength) {
    // This step alone reports missing buffers as "not initialized".
    return runStep(WK_CALLER, "decrypting update failed", handle != nullptr, out && written && in && inLength > 0,
                   [&] { return handle->decryptUpdate(handle->backend, out, written, in, inLength); });
}

int wk_crypt_decrypt_final(wk_crypt_handle* handle, uint8_t* out, int* written) {
    return runStep(WK_CALLER, "decrypting final failed", handle && out && written, isComplete(handle),
                   [&] { return handle->decryptFinal(handle->backend, out, written); });
}

int wk_crypt_encrypt_buffer_oneshot(int algorithm, const uint8_t* key, uint32_t keyLength, const uint8_t* iv,
                                    uint32_t ivLength, const uint8_t* in, uint32_t inLength, uint8_t* out,
                                    int* written) {
    return transformBuffer(WK_CALLER, kEncrypt, algorithm, {key, keyLength, iv, ivLength}, in, inLength, out, written);
}

int wk_crypt_decrypt_buffer_oneshot(int algorithm, const uint8_t* key, uint32_t keyLength, const uint8_t* iv,
                                    uint32_t ivLength, const uint8_t* in, uint32_t inLength, uint8_t* out,
                                    int* written) {
    return transformBuffer(WK_CALLER, kDecrypt, algorithm, {key, keyLength, iv, ivLength}, in, inLength, out, written);
}

int wk_crypt_encrypt_file_oneshot(int algorithm, const uint8_t* key, uint32_t keyLength, const uint8_t* iv,
                                  uint32_t ivLength, const char* inPath, const char* outPath) {
    return transformFile(WK_CALLER, kEncrypt, algorithm, {key, keyLength, iv, ivLength}, inPath, outPath);
}

int wk_crypt_decrypt_file_oneshot(int algorithm, const uint8_t* key, uint32_t keyLength, const uint8_t* iv,
                                  uint32_t ivLength, const char* inPath, const char* outPath) {
    return transformFile(WK_CALLER, kDecrypt, algorithm, {key, keyLength, iv, ivLength}, inPath, outPath);
}
