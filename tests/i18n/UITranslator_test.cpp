/*
 * Checks the interface texts against the rules that their names imply, and the translator under
 * conditions where shared state is fragile: several threads, process exit and unloading of the
 * library. The Translator fixture sets LANG, installs a German catalog and creates the
 * CStoragePath singleton, which it releases after the test. The exit test runs in a child process,
 * and the unloading test reaches the library through dlopen and mangled names alone.
 */
#include "UITranslator.h"

#include "CStoragePath.h"
#include "Catalog.h"
#include "MsgCatalog.h"
#include "Sandbox.h"

#include <dlfcn.h>
#include <latch>
#include <thread>

namespace {

constexpr char kEnglish[] = "Always trust this server and import the certificate";
constexpr char kGerman[] = "Diesem Server immer vertrauen und das Zertifikat übernehmen";

TEST(UITexts, FollowTheConventionsOfTheirNames) {
    // UITexts.h is a list of UI_TEXT rows, so this definition turns each row into a map entry of
    // name and text.
    const std::map<std::string, std::string> texts{
#define UI_TEXT(name, text) {#name, UITranslator::name},
#include "UITexts.h"
#undef UI_TEXT
    };
    for (const auto& [name, text] : texts) {
        SCOPED_TRACE(name);
        EXPECT_NE(text, "");
        if (name.starts_with("Mnemonic") && name != "MnemonicCancelAuth") {
            EXPECT_EQ(std::ranges::count(text, '_'), 1);
        } else if (name.starts_with("NWD_")) {
            // The map's at throws when the base name is missing, so a derived text without its
            // plain counterpart fails the test as well.
            EXPECT_EQ(text, "NWD|" + texts.at(name.substr(4)));
        } else if (name.ends_with("Bold")) {
            EXPECT_EQ(text, "<b>" + texts.at(name.substr(0, name.rfind("Bold"))) + "</b>");
        } else if (name.ends_with("WithColon")) {
            EXPECT_EQ(text, texts.at(name.substr(0, name.rfind("WithColon"))) + ": ");
        }
    }
    EXPECT_EQ(UITranslator::CLEARPATH_SAML_Auth_Error_Tray_Msg, "Skyward is active.");
}

class Translator : public test::Sandboxed {
protected:
    void prepare() override {
        setenv("LANG", "de_DE.UTF-8", 1);
        test::installCatalog(test::catalogPath("de"), {{kEnglish, kGerman}, {"%u Days", "%u&#160;Tage"}});
        ASSERT_EQ(CStoragePath::CreateSingletonInstance(m_paths), 0);
    }

    void TearDown() override {
        // An assertion can end prepare before the singleton exists, and then there is nothing to
        // release.
        if (m_paths) {
            m_paths->releaseInstance();
        }
    }

    CStoragePath* m_paths = nullptr;
};

TEST_F(Translator, LooksTextsUpAndDoesNothingElseToThem) {
    UITranslator translator;
    EXPECT_EQ(translator.translate(UITranslator::CertAlwaysTrust), kGerman);
    // The gettext format keeps a catalog's header under the empty key, so an empty text must not
    // be answered with that header.
    EXPECT_EQ(translator.translate(""), "");
    EXPECT_EQ(translator.translate(UITranslator::KeepMeSafe), "Keep Me Safe");
    // Slots and character references come back as they stand in the catalog; filling and decoding
    // them is not part of the lookup.
    EXPECT_EQ(UITranslator::Translate(UITranslator::TimerDays), "%u&#160;Tage");
}

TEST_F(Translator, ServesManyThreadsWhileTheCatalogIsReleased) {
    constexpr int kThreads = 4;
    // The latch lets the four threads begin together. It is declared before them, so it outlives
    // the joins in their destructors.
    std::latch start{kThreads};
    std::vector<std::jthread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&start] {
            start.arrive_and_wait();
            for (int round = 0; round < 200; ++round) {
                ASSERT_EQ(UITranslator().translate(UITranslator::CertAlwaysTrust), kGerman);
                // Another thread may be in the middle of a lookup here, and each next round has to
                // load the catalog again.
                MsgCatalog::unmap();
            }
        });
    }
}

// Stays false in the main test process, so the destructor function below prints in the exiting
// child alone.
bool g_translateAtTheVeryEnd = false;

/// Runs when every static object has been destroyed.
__attribute__((destructor)) void translateAtTheVeryEnd() {
    if (g_translateAtTheVeryEnd) {
        // Takes the text from english::, because the std::string members of UITranslator are
        // destroyed by now. The test expects it back untranslated.
        fprintf(stderr, "last words: %s\n", UITranslator().translate(english::CertAlwaysTrust).c_str());
    }
}

[[noreturn]] void exitWhileAThreadTranslates() {
    // Needs no construction or destruction at run time, so the detached thread can go on writing
    // to it during exit.
    static constinit std::atomic<bool> s_translated;
    std::thread([] {
        while (true) {
            s_translated = UITranslator().translate(english::CertAlwaysTrust) == kGerman;
            std::this_thread::yield();
        }
    }).detach();
    g_translateAtTheVeryEnd = true;
    // Exits once a German answer has been seen, so the thread is known to be translating while
    // static objects are destroyed. Status 1 means that none came in time.
    std::exit(test::eventually([] { return s_translated.load(); }) ? 0 : 1);
}

TEST_F(Translator, StillWorksWhileTheProcessExits) {
    EXPECT_EXIT(exitWhileAThreadTranslates(), testing::ExitedWithCode(0), std::string("last words: ") + kEnglish);
}

template <typename T>
T* symbol(void* library, const char* mangledName) {
    void* address = dlsym(library, mangledName);
    EXPECT_NE(address, nullptr) << mangledName;
    return reinterpret_cast<T*>(address);
}

bool isMapped(std::string_view fileName) {
    return test::readFile("/proc/self/maps").find(fileName) != std::string::npos;
}

// What stays on the heap is for LeakSanitizer to find.
TEST_F(Translator, UnloadingTheLibraryLeavesNothingBehind) {
    void* library = dlopen(VEXA_BUILD_DIR "/libvexa_presentation.so", RTLD_NOW);
    ASSERT_NE(library, nullptr) << dlerror();
    const auto createPaths = symbol<long(CStoragePath*&)>(library, "_ZN12CStoragePath23CreateSingletonInstanceERPS_");
    // A member function is called here as a plain one with the object as first argument, which is
    // how the Itanium C++ ABI passes it.
    const auto releasePaths = symbol<void(CStoragePath*)>(library, "_ZN12CStoragePath15releaseInstanceEv");
    const auto setPath = symbol<void(const std::string&)>(
        library, "_ZN10MsgCatalog19setLocalizationPathERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE");
    const auto translate = symbol<std::string(const std::string&)>(
        library, "_ZN12UITranslator9TranslateERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE");
    // Points into the library's own data, so it is valid only until dlclose.
    const auto* text = symbol<const std::string>(library, "_ZN12UITranslator15CertAlwaysTrustB5cxx11E");
    // A missing symbol is merely recorded by the helper, so this stops the test before a null
    // pointer is called.
    ASSERT_FALSE(HasFailure());

    CStoragePath* paths = nullptr;
    ASSERT_EQ(createPaths(paths), 0);
    setPath("/opt/orvent/brolly/");
    EXPECT_EQ(translate(*text), kGerman);
    releasePaths(paths);

    // A successful dlclose does not prove that the library is gone, hence the look at the memory
    // map.
    dlclose(library);
    ASSERT_FALSE(isMapped("libvexa_presentation.so")) << "an exported symbol that readelf shows as UNIQUE pins it";
}

} // namespace
