// The owner of a list of process records, for use inside the library.
#pragma once

#include "Owner.h"
#include "wk_process.h"

class ProcessList {
public:
    struct Iterator {
        wk_process_info& operator*() const { return *static_cast<wk_process_info*>(node->data); }
        void operator++() { node = wk_list_next(node); }
        bool operator==(const Iterator&) const = default;

        const wk_list* node;
    };

    /// Takes over `list`. A null one makes an empty owner, which has no records.
    explicit ProcessList(wk_list* list) : m_list(list) {}

    explicit operator bool() const { return m_list != nullptr; }
    wk_list* release() { return m_list.release(); }

    Iterator begin() const { return {wk_list_first(m_list.get())}; }
    Iterator end() const { return {nullptr}; }
    bool empty() const { return begin() == end(); }

    /// Null when `pid` is not listed.
    const wk_process_info* find(uint32_t pid) const {
        for (const wk_process_info& process : *this) {
            if (process.pid == pid) {
                return &process;
            }
        }
        return nullptr;
    }

    /// Appends a zero-filled record. Null when there is no memory for it.
    wk_process_info* append() {
        Malloced<wk_process_info> record{static_cast<wk_process_info*>(std::calloc(1, sizeof(wk_process_info)))};
        return record && wk_list_append(m_list.get(), record.get()) == WK_SUCCESS ? record.release() : nullptr;
    }

private:
    static void destroy(wk_list* list) { wk_list_free_with(list, std::free); }

    Owner<wk_list, destroy> m_list;
};
