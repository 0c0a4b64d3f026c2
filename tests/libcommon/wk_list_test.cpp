/*
 * Checks wk_list by removing, joining, starving it of memory and reading what it prints. Elements
 * are pointers into one static array of letters, so lists are built from strings, read back as
 * strings and compared by address. The release callback frees nothing and only appends to a shared
 * string, which a test that reads it must clear first. Output that cannot be written is tried in
 * child processes, since it could kill the process.
 */
#include "wk_list.h"

#include "Owner.h"
#include "Sandbox.h"
#include "wk_string.h"

#include <cstring>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using List = Owner<wk_list, wk_list_free>;

char g_letters[] = "abcdef";
std::string g_released;

// Takes only 'a' to 'f'; the same letter gives the same address, so an element can be found again
// by its pointer.
char* letter(char c) {
    return g_letters + (c - 'a');
}

void noteRelease(void* data) {
    g_released += *static_cast<char*>(data);
}

List listOf(std::string_view letters) {
    List list{wk_list_create()};
    for (const char c : letters) {
        EXPECT_EQ(wk_list_append(list.get(), letter(c)), 0);
    }
    return list;
}

std::string lettersOf(const List& list) {
    std::string letters;
    for (unsigned i = 0; i < wk_list_count(list.get()); ++i) {
        letters += *static_cast<char*>(wk_list_get_at(list.get(), i));
    }
    return letters;
}

TEST(LinkedList, RemovesByNodeAndByData) {
    g_released.clear();
    List list = listOf("bcdef");
    wk_list_prepend(list.get(), letter('a'));
    EXPECT_EQ(wk_list_get_at(list.get(), 6), nullptr);

    wk_list* first = wk_list_first(list.get());
    EXPECT_EQ(wk_list_remove_node_with(list.get(), first, noteRelease), 0);
    // The caller's node survives the removal and now holds the element that followed, so first
    // stands for b from here on.
    EXPECT_EQ(first->data, letter('b'));
    EXPECT_EQ(wk_list_remove_data_with(list.get(), letter('d'), noteRelease), 0);
    EXPECT_EQ(wk_list_remove_data(list.get(), letter('d')), -1);

    // With a and d gone, b, c, e and f remain, so three steps from b reach f.
    wk_list* last = first->next->next->next;
    EXPECT_EQ(wk_list_remove_node(listOf("f").get(), last), -1) << "the last node of another list";
    EXPECT_EQ(wk_list_remove_node(list.get(), last), 0);
    EXPECT_EQ(lettersOf(list), "bce");
    // b, c and e yield 1, 2 and 4, so a missed element would change the combined 7.
    EXPECT_EQ(wk_list_for_each(list.get(), [](void* data) { return *static_cast<char*>(data) - 'a'; }), 1 + 2 + 4);

    // Without a callback the list must stay intact, because the next call still releases b, c and
    // e. The f was removed without a callback and so is not in the record.
    wk_list_free_with(list.get(), nullptr);
    wk_list_free_with(list.release(), noteRelease);
    EXPECT_EQ(g_released, "adbce");
}

TEST(LinkedList, JoinsLists) {
    const List a = listOf("ab");
    const List b = listOf("c");
    List both{wk_list_concat(a.get(), b.get())};
    EXPECT_EQ(wk_list_is_empty(a.get()), 0);
    EXPECT_EQ(wk_list_is_empty(b.get()), 0);
    EXPECT_EQ(wk_list_is_empty(nullptr), -1);
    // The temporary list is freed at the end of this statement, yet d is read afterwards, so its
    // node must not be shared.
    EXPECT_EQ(wk_list_append_list(both.get(), listOf("d").get()), 0);
    EXPECT_EQ(lettersOf(List{wk_list_merge(nullptr, both.release())}), "abcd");
    EXPECT_EQ(wk_list_concat(nullptr, nullptr), nullptr);
}

TEST(LinkedList, UsesTheAllocatorHooksAndLeaksNothingWhenTheyFail) {
    static int allowed;
    static int outstanding;
    const ScopeExit restore{[] { wk_set_allocator(malloc, free, nullptr); }};
    // A refused request stops at the first condition and is not counted as outstanding.
    wk_set_allocator([](size_t size) { return allowed-- > 0 && ++outstanding ? malloc(size) : nullptr; },
                     [](void* memory) { --outstanding, free(memory); }, nullptr);

    // The split needs more than three blocks, so it fails midway and must give back those it got.
    allowed = 3;
    char text[] = "a,b,c";
    EXPECT_EQ(wk_string_split_to_list(text, ",", nullptr, nullptr), nullptr);
    EXPECT_EQ(outstanding, 0);

    allowed = 3;
    // The budget covers the head, the data byte and its node. Declared after restore, the list is
    // destroyed first, while the counting hooks are still set.
    const List list{wk_list_create()};
    wk_list_append(list.get(), wk_alloc(1));
    EXPECT_EQ(wk_list_remove_at(list.get(), 1), -1);
    EXPECT_EQ(wk_list_remove_at(list.get(), 0), 0);
    EXPECT_EQ(outstanding, 1) << "only the head is left";
}

TEST(LinkedList, PrintsItself) {
    const List list = listOf("a");
    wk_list_append(list.get(), nullptr);
    const auto print = [](void* data) { fputc(*static_cast<char*>(data), stderr); };
    testing::internal::CaptureStderr();
    wk_list_dump_with(list.get(), print);
    wk_list_print(list.get(), print, "title");
    wk_list_dump(listOf("").get());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              " ----[ list dump ]----\n\n (head) -> <node - data:a->data -> <node - data:null> -> NULL\n\n"
              "title\na\n\n"
              " ----[ list dump ]----\n\n (head) \n\n");
}

using ListOutput = test::Sandboxed;

TEST_F(ListOutput, IsLostWithoutKillingTheHostWhereStandardErrorCannotTakeIt) {
    test::writeFile("errors", "earlier\n");
    const List letters = listOf("ab");
    const List blank{wk_list_create()}; // One element without data, which no printer is given.
    wk_list_append(blank.get(), nullptr);
    const wk_list_visitor printer = [](void*) {};
    struct Case {
        const char* what;
        std::function<int()> open;
    };
    const Case cases[] = {
        {"a file at the size limit",
         [] {
             // The file already holds eight bytes, so not one more fits, and trying raises
             // SIGXFSZ, which kills by default.
             test::allowFileSize(8);
             return open("errors", O_WRONLY | O_APPEND);
         }},
        {"a pipe whose reader has gone",
         [] {
             int ends[2] = {};
             test::requireInChild(pipe(ends) == 0 && close(ends[0]) == 0);
             return ends[1];
         }},
    };
    for (const auto& [what, open] : cases) {
        SCOPED_TRACE(what);
        const int status = test::childStatus([&] {
            // Opening happens in the child, so neither the size limit nor the replaced standard
            // error reaches the test process.
            test::requireInChild(dup2(open(), STDERR_FILENO) == STDERR_FILENO);
            wk_list_dump(letters.get());
            wk_list_dump_with(blank.get(), printer);
            wk_list_print(blank.get(), printer, "title");
        });
        EXPECT_EQ(status, 0) << test::describeStatus(status);
    }
    EXPECT_EQ(test::readFile("errors"), "earlier\n");
}

} // namespace
