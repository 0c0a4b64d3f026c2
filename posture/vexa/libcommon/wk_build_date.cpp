// Finds the build date in a Mach-O file.
#include "wk_build_date.h"

#include "Export.h"
#include "Text.h"

#include <algorithm>
#include <bit>

namespace {

/// This library's own date. It is written into the finished image, so that the build itself stays reproducible.
VEXA_DATA_SECTION("__date") uint64_t g_ownBuildDate = 0;

using Bytes = std::string_view;

namespace universal {
constexpr uint32_t kMagic = 0xCAFEBABE;
constexpr uint32_t kReversedMagic = 0xBEBAFECA;
constexpr size_t kCountAt = 4;
constexpr size_t kHeaderSize = 8;
constexpr size_t kEntrySize = 20;
constexpr size_t kSliceOffsetAt = 8;
constexpr uint32_t kCpuX86 = 7;
constexpr uint32_t kCpuX86_64 = 0x01000007;
} // namespace universal

constexpr size_t kCommandCountAt = 16;
constexpr size_t kCommandSizeAt = 4;
constexpr size_t kSmallestCommand = 8;
constexpr size_t kSegmentNameAt = 8;
constexpr size_t kNameSize = 16;

/// What differs between 32-bit and 64-bit images.
struct Layout {
    uint32_t magic;
    size_t headerSize;
    uint32_t segmentCommand;
    size_t segmentHeaderSize;
    size_t sectionSize;
    size_t dataOffsetAt;
};

constexpr Layout kLayouts[] = {
    {0xFEEDFACE, 28, 0x01, 56, 68, 40},
    {0xFEEDFACF, 32, 0x19, 72, 80, 48},
};

const Layout* findLayout(std::optional<uint32_t> value, uint32_t Layout::*field) {
    const Layout* found = std::ranges::find_if(kLayouts, [&](const Layout& layout) { return layout.*field == value; });
    return found != std::end(kLayouts) ? found : nullptr;
}

/// What follows the first `count` bytes; empty when there are not that many.
Bytes after(Bytes bytes, size_t count) {
    return bytes.substr(std::min(count, bytes.size()));
}

template <typename Number, std::endian Order = std::endian::little>
std::optional<Number> numberAt(Bytes bytes, size_t offset) {
    const Bytes field = after(bytes, offset);
    if (field.size() < sizeof(Number)) {
        return std::nullopt;
    }
    Number number = 0;
    for (size_t i = 0; i < sizeof(Number); ++i) {
        number =
            number << 8 | static_cast<unsigned char>(field[Order == std::endian::big ? i : sizeof(Number) - 1 - i]);
    }
    return number;
}

constexpr auto bigEndianAt = numberAt<uint32_t, std::endian::big>;

/// A name is filled up with NUL bytes.
Bytes nameAt(Bytes bytes, size_t offset) {
    return platform::upToNul(after(bytes, offset).substr(0, kNameSize));
}

// Each of these three gives no bytes when it finds nothing.

/// From the image's start to the end of the file.
Bytes findImage(Bytes file) {
    using namespace universal;
    if (const uint32_t magic = bigEndianAt(file, 0).value_or(0); magic != kMagic && magic != kReversedMagic) {
        return file;
    }
    Bytes entries = after(file, kHeaderSize);
    for (uint32_t left = bigEndianAt(file, kCountAt).value_or(0); left > 0 && entries.size() >= kEntrySize; --left) {
        if (const uint32_t cpu = *bigEndianAt(entries, 0); cpu == kCpuX86 || cpu == kCpuX86_64) {
            return after(file, *bigEndianAt(entries, kSliceOffsetAt));
        }
        entries.remove_prefix(kEntrySize);
    }
    return {};
}

Bytes findDataSegment(Bytes image, const Layout& layout) {
    Bytes commands = after(image, layout.headerSize);
    for (uint32_t left = numberAt<uint32_t>(image, kCommandCountAt).value_or(0); left > 0; --left) {
        const size_t size = numberAt<uint32_t>(commands, kCommandSizeAt).value_or(0);
        if (size < kSmallestCommand || size > commands.size()) {
            break;
        }
        const Bytes command = commands.substr(0, size);
        if (findLayout(numberAt<uint32_t>(command, 0), &Layout::segmentCommand) &&
            nameAt(command, kSegmentNameAt) == "__DATA") {
            return command;
        }
        commands.remove_prefix(size);
    }
    return {};
}

Bytes findDateSection(Bytes segment) {
    const Layout* layout = findLayout(numberAt<uint32_t>(segment, 0), &Layout::segmentCommand);
    if (!layout) {
        return {};
    }
    for (Bytes sections = after(segment, layout->segmentHeaderSize); sections.size() >= layout->sectionSize;
         sections.remove_prefix(layout->sectionSize)) {
        if (nameAt(sections, 0) == "__date") {
            return sections.substr(0, layout->sectionSize);
        }
    }
    return {};
}

} // namespace

std::optional<uint64_t> readBuildDate(std::string_view file) {
    const Bytes image = findImage(file);
    const Layout* layout = findLayout(numberAt<uint32_t>(image, 0), &Layout::magic);
    if (!layout) {
        return std::nullopt;
    }
    const auto offset = numberAt<uint32_t>(findDateSection(findDataSegment(image, *layout)), layout->dataOffsetAt);
    return offset ? numberAt<uint64_t>(image, *offset) : std::nullopt;
}
