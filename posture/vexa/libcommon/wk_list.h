// The runtime's singly linked list of untyped pointers, and the allocator that its nodes come from.
// A list owns its nodes but not its elements' data, and is used by one thread at a time.
#pragma once

#include "wk_error.h"

/// A node. A list is its head node, whose `data` is null and whose `next` is the first element.
struct wk_list {
    void* data;
    wk_list* next;
};

/// Receives an element's data, which is never null.
using wk_list_visitor = void (*)(void* data);

// The allocator: malloc, free and strdup unless replaced.

VEXA_C_API void* wk_alloc(size_t size);
VEXA_C_API void wk_free(void* memory);
VEXA_C_API char* wk_strdup(const char* text);
/// A null argument keeps its hook. [before any list exists]
VEXA_C_API void wk_set_allocator(void* (*allocate)(size_t), void (*release)(void*), char* (*duplicate)(const char*));

// Whole lists. The `_with` forms hand the data of each element that goes to `release`.

VEXA_C_API wk_list* wk_list_create();
VEXA_C_API void wk_list_free(wk_list* list);
/// Does nothing at all without `release`.
VEXA_C_API void wk_list_free_with(wk_list* list, wk_list_visitor release);
VEXA_C_API void wk_list_clear(wk_list* list);
VEXA_C_API void wk_list_clear_with(wk_list* list, wk_list_visitor release);

/// A new list of the elements of `a`, then of `b`, which both stay as empty lists. Either may be null.
VEXA_C_API wk_list* wk_list_concat(wk_list* a, wk_list* b);
/// The same, and on success frees `a` and `b`.
VEXA_C_API wk_list* wk_list_merge(wk_list* a, wk_list* b);
/// Moves the elements of `b`, which may be null, to the end of `a`.
VEXA_C_API int wk_list_append_list(wk_list* a, wk_list* b);

// Adding and removing

VEXA_C_API int wk_list_append(wk_list* list, void* data);
VEXA_C_API int wk_list_prepend(wk_list* list, void* data);
/// Also releases the element's data, with `wk_free`.
VEXA_C_API int wk_list_remove_at(wk_list* list, unsigned index);
/// Afterwards `node` holds the element that followed, and a pointer to that element's old node is invalid.
VEXA_C_API int wk_list_remove_node(wk_list* list, wk_list* node);
/// Fails without `release`.
VEXA_C_API int wk_list_remove_node_with(wk_list* list, wk_list* node, wk_list_visitor release);
/// Removes the first element that holds `data`.
VEXA_C_API int wk_list_remove_data(wk_list* list, void* data);
VEXA_C_API int wk_list_remove_data_with(wk_list* list, void* data, wk_list_visitor release);

// Reading

VEXA_C_API wk_list* wk_list_first(const wk_list* list);
VEXA_C_API wk_list* wk_list_next(const wk_list* node);
VEXA_C_API void* wk_list_get_at(const wk_list* list, unsigned index);
VEXA_C_API unsigned wk_list_count(const wk_list* list);
/// A null list is not empty.
VEXA_C_API int wk_list_is_empty(const wk_list* list);
/// The sum of the results of `function` for all data that is not null.
VEXA_C_API int wk_list_for_each(const wk_list* list, int (*function)(void* data));

// Debugging output, on standard error

VEXA_C_API void wk_list_dump(const wk_list* list);
VEXA_C_API void wk_list_dump_with(const wk_list* list, wk_list_visitor printer);
VEXA_C_API void wk_list_print(const wk_list* list, wk_list_visitor printer, const char* title);
