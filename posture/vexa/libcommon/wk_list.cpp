// The linked list and its allocator hooks.
#include "wk_list.h"

#include "Posix.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace {

void* (*g_allocate)(size_t) = std::malloc;
void (*g_release)(void*) = std::free;
char* (*g_duplicate)(const char*) = strdup;

wk_list* newNode(void* data, wk_list* next) {
    auto* node = static_cast<wk_list*>(wk_alloc(sizeof(wk_list)));
    if (node) {
        *node = {data, next};
    }
    return node;
}

/// Debugging output goes to the descriptor at once, after what a printer wrote through stdio.
void toStandardError(std::string_view text) {
    platform::writeAfterStdio(stderr, text);
}

wk_list* lastNode(wk_list* list) {
    while (list && list->next) {
        list = list->next;
    }
    return list;
}

/// The node in front of the first element that `matches`, or null.
template <typename Predicate>
wk_list* nodeBefore(wk_list* list, Predicate matches) {
    for (; list && list->next; list = list->next) {
        if (matches(list->next)) {
            return list;
        }
    }
    return nullptr;
}

void visit(wk_list_visitor visitor, void* data) {
    if (visitor && data) {
        visitor(data);
    }
}

int removeAfter(wk_list* before, wk_list_visitor release) {
    if (!before) {
        return WK_FAILURE;
    }
    wk_list* node = std::exchange(before->next, before->next->next);
    visit(release, node->data);
    wk_free(node);
    return WK_SUCCESS;
}

int removeNode(wk_list* list, wk_list* node, wk_list_visitor release) {
    if (!node || !node->data) {
        return WK_FAILURE;
    }
    if (!node->next) {
        return removeAfter(nodeBefore(list, [&](const wk_list* other) { return other == node; }), release);
    }
    // Trading places with the successor spares the search for the predecessor.
    std::swap(node->data, node->next->data);
    return removeAfter(node, release);
}

} // namespace

void* wk_alloc(size_t size) {
    return g_allocate(size);
}

void wk_free(void* memory) {
    g_release(memory);
}

char* wk_strdup(const char* text) {
    return text ? g_duplicate(text) : nullptr;
}

void wk_set_allocator(void* (*allocate)(size_t), void (*release)(void*), char* (*duplicate)(const char*)) {
    g_allocate = allocate ? allocate : g_allocate;
    g_release = release ? release : g_release;
    g_duplicate = duplicate ? duplicate : g_duplicate;
}

wk_list* wk_list_create() {
    return newNode(nullptr, nullptr);
}

void wk_list_free(wk_list* list) {
    if (list) {
        wk_list_clear(list);
        wk_free(list);
    }
}

void wk_list_free_with(wk_list* list, wk_list_visitor release) {
    if (list && release) {
        visit(release, list->data);
        wk_list_clear_with(list, release);
        wk_free(list);
    }
}

void wk_list_clear(wk_list* list) {
    wk_list_clear_with(list, nullptr);
}

void wk_list_clear_with(wk_list* list, wk_list_visitor release) {
    while (wk_list_first(list)) {
        removeAfter(list, release);
    }
}

wk_list* wk_list_concat(wk_list* a, wk_list* b) {
    wk_list* both = a || b ? wk_list_create() : nullptr;
    wk_list_append_list(both, a);
    wk_list_append_list(both, b);
    return both;
}

wk_list* wk_list_merge(wk_list* a, wk_list* b) {
    wk_list* both = wk_list_concat(a, b);
    if (both) {
        wk_list_free(a);
        wk_list_free(b == a ? nullptr : b);
    }
    return both;
}

int wk_list_append_list(wk_list* a, wk_list* b) {
    if (a && b) {
        wk_list* elements = std::exchange(b->next, nullptr);
        lastNode(a)->next = elements;
    }
    return wk_result(a != nullptr);
}

int wk_list_append(wk_list* list, void* data) {
    return wk_list_prepend(lastNode(list), data);
}

int wk_list_prepend(wk_list* list, void* data) {
    wk_list* node = list ? newNode(data, list->next) : nullptr;
    if (!node) {
        return WK_FAILURE;
    }
    list->next = node;
    return WK_SUCCESS;
}

int wk_list_remove_at(wk_list* list, unsigned index) {
    return removeAfter(nodeBefore(list, [&](const wk_list*) { return index-- == 0; }), wk_free);
}

int wk_list_remove_node(wk_list* list, wk_list* node) {
    return removeNode(list, node, nullptr);
}

int wk_list_remove_node_with(wk_list* list, wk_list* node, wk_list_visitor release) {
    return release ? removeNode(list, node, release) : WK_FAILURE;
}

int wk_list_remove_data(wk_list* list, void* data) {
    return wk_list_remove_data_with(list, data, nullptr);
}

int wk_list_remove_data_with(wk_list* list, void* data, wk_list_visitor release) {
    return removeAfter(nodeBefore(list, [&](const wk_list* node) { return data && node->data == data; }), release);
}

wk_list* wk_list_first(const wk_list* list) {
    return wk_list_next(list);
}

wk_list* wk_list_next(const wk_list* node) {
    return node ? node->next : nullptr;
}

void* wk_list_get_at(const wk_list* list, unsigned index) {
    const wk_list* node = wk_list_first(list);
    for (; node && index > 0; --index) {
        node = node->next;
    }
    return node ? node->data : nullptr;
}

unsigned wk_list_count(const wk_list* list) {
    unsigned count = 0;
    for (const wk_list* node = wk_list_first(list); node; node = node->next) {
        ++count;
    }
    return count;
}

int wk_list_is_empty(const wk_list* list) {
    return wk_result(list && !list->next);
}

int wk_list_for_each(const wk_list* list, int (*function)(void* data)) {
    int sum = 0;
    for (const wk_list* node = wk_list_first(list); node && function; node = node->next) {
        sum += node->data ? function(node->data) : 0;
    }
    return sum;
}

void wk_list_dump(const wk_list* list) {
    wk_list_dump_with(list, [](void* data) {
        char text[32];
        const int length = std::snprintf(text, sizeof text, "%p> ", data);
        toStandardError({text, static_cast<size_t>(std::max(length, 0))});
    });
}

void wk_list_dump_with(const wk_list* list, wk_list_visitor printer) {
    if (!list || !printer) {
        return;
    }
    std::string text = " ----[ list dump ]----\n\n (head) ";
    for (const wk_list* node = list->next; node; node = node->next) {
        text += "-> <node - data:";
        if (node->data) {
            toStandardError(text);
            text.clear();
            printer(node->data);
        } else {
            text += "null> ";
        }
        text += node->next ? "->data " : "-> NULL";
    }
    toStandardError(text + "\n\n");
}

void wk_list_print(const wk_list* list, wk_list_visitor printer, const char* title) {
    if (!list || !printer) {
        return;
    }
    if (title) {
        toStandardError(std::string(title) + "\n");
    }
    for (const wk_list* node = list->next; node; node = node->next) {
        visit(printer, node->data);
    }
    toStandardError("\n\n");
}
