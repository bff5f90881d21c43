// qel_rename_font_family: writes a copy of a TrueType/OpenType font whose family is renamed.
//
//   qel_rename_font_family <input.ttf> <output.ttf> <new family>
//
// The application embeds the Material Icons font. Machines that also have it installed (Debian's
// fonts-material-design-icons-iconfont ships it as TTF, WOFF and WOFF2) then hold two fonts of
// the same family, and the font database may pick the installed one: at start-up that meant
// decompressing the WOFF2 file (Brotli) and rebuilding its glyph table, although the embedded
// copy was registered already. Under a family of its own the embedded font is the only match.
//
// The name table is rewritten: every name that contains the old family (read from name 1)
// gets the new one, and the PostScript-style names (3 and 6, no spaces) get it without spaces.
// All other tables are copied unchanged; the table checksums and head.checkSumAdjustment are
// recomputed, so the file is as valid as the one it was made from.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint16_t read16(const Bytes& data, std::size_t at) {
    if (at + 2 > data.size())
        throw std::runtime_error("font file is truncated");
    return std::uint16_t((data[at] << 8) | data[at + 1]);
}

std::uint32_t read32(const Bytes& data, std::size_t at) {
    return (std::uint32_t(read16(data, at)) << 16) | read16(data, at + 2);
}

void write16(Bytes& data, std::size_t at, std::uint16_t value) {
    data[at] = std::uint8_t(value >> 8);
    data[at + 1] = std::uint8_t(value);
}

void write32(Bytes& data, std::size_t at, std::uint32_t value) {
    write16(data, at, std::uint16_t(value >> 16));
    write16(data, at + 2, std::uint16_t(value));
}

void append16(Bytes& data, std::uint16_t value) {
    data.push_back(std::uint8_t(value >> 8));
    data.push_back(std::uint8_t(value));
}

// The checksum of a table: the sum of its big-endian 32-bit words, zero-padded.
std::uint32_t checksum(const Bytes& data, std::size_t offset, std::size_t length) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < length; i += 4) {
        std::uint32_t word = 0;
        for (std::size_t j = 0; j < 4; ++j)
            word = (word << 8) | (i + j < length ? data[offset + i + j] : 0);
        sum += word;
    }
    return sum;
}

struct Table {
    std::uint32_t tag;
    Bytes data;
};

std::uint32_t tagOf(const char* text) {
    return (std::uint32_t(std::uint8_t(text[0])) << 24) | (std::uint32_t(std::uint8_t(text[1])) << 16) |
           (std::uint32_t(std::uint8_t(text[2])) << 8) | std::uint32_t(std::uint8_t(text[3]));
}

// Names are UTF-16BE on the Unicode and Windows platforms, single bytes (Mac Roman, of which the
// family names here use only ASCII) on the Macintosh platform.
bool isWide(std::uint16_t platform) {
    return platform == 0 || platform == 3;
}

std::u16string decode(const Bytes& raw, bool wide) {
    std::u16string text;
    if (wide) {
        for (std::size_t i = 0; i + 1 < raw.size(); i += 2)
            text.push_back(char16_t((raw[i] << 8) | raw[i + 1]));
    } else {
        for (std::uint8_t byte : raw)
            text.push_back(char16_t(byte));
    }
    return text;
}

Bytes encode(const std::u16string& text, bool wide) {
    Bytes raw;
    for (char16_t c : text) {
        if (wide) {
            raw.push_back(std::uint8_t(c >> 8));
            raw.push_back(std::uint8_t(c));
        } else {
            raw.push_back(std::uint8_t(c < 0x80 ? c : '?'));
        }
    }
    return raw;
}

std::u16string toU16(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

std::u16string withoutSpaces(std::u16string text) {
    text.erase(std::remove(text.begin(), text.end(), u' '), text.end());
    return text;
}

void replaceAll(std::u16string& text, const std::u16string& from, const std::u16string& to) {
    if (from.empty())
        return;
    for (std::size_t at = text.find(from); at != std::u16string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The name table with the family renamed (format 0 only, which every font of interest uses).
Bytes renamedNameTable(const Bytes& name, const std::string& newFamilyAscii) {
    const std::uint16_t format = read16(name, 0);
    if (format != 0)
        throw std::runtime_error("name table format " + std::to_string(format) + " is not supported");
    const std::uint16_t count = read16(name, 2);
    const std::uint16_t stringOffset = read16(name, 4);

    struct Record {
        std::uint16_t platform, encoding, language, id;
        Bytes raw;
    };
    std::vector<Record> records;
    std::optional<std::u16string> oldFamily;
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::size_t at = 6 + std::size_t(i) * 12;
        Record record{read16(name, at), read16(name, at + 2), read16(name, at + 4), read16(name, at + 6), {}};
        const std::size_t length = read16(name, at + 8);
        const std::size_t offset = std::size_t(stringOffset) + read16(name, at + 10);
        if (offset + length > name.size())
            throw std::runtime_error("a name lies outside the name table");
        record.raw.assign(name.begin() + std::ptrdiff_t(offset),
                          name.begin() + std::ptrdiff_t(offset + length));
        if (record.id == 1 && (!oldFamily || record.platform == 3))
            oldFamily = decode(record.raw, isWide(record.platform));
        records.push_back(std::move(record));
    }
    if (!oldFamily || oldFamily->empty())
        throw std::runtime_error("the font names no family");

    const std::u16string newFamily = toU16(newFamilyAscii);
    for (Record& record : records) {
        const bool wide = isWide(record.platform);
        std::u16string text = decode(record.raw, wide);
        if (record.id == 3 || record.id == 6)
            replaceAll(text, withoutSpaces(*oldFamily), withoutSpaces(newFamily));
        else
            replaceAll(text, *oldFamily, newFamily);
        record.raw = encode(text, wide);
    }

    Bytes table;
    append16(table, 0);
    append16(table, count);
    append16(table, std::uint16_t(6 + count * 12));
    Bytes strings;
    for (const Record& record : records) {
        append16(table, record.platform);
        append16(table, record.encoding);
        append16(table, record.language);
        append16(table, record.id);
        append16(table, std::uint16_t(record.raw.size()));
        append16(table, std::uint16_t(strings.size()));
        strings.insert(strings.end(), record.raw.begin(), record.raw.end());
    }
    table.insert(table.end(), strings.begin(), strings.end());
    return table;
}

Bytes renameFamily(const Bytes& font, const std::string& newFamily) {
    const std::uint32_t version = read32(font, 0);
    if (version != 0x00010000 && version != tagOf("OTTO") && version != tagOf("true"))
        throw std::runtime_error("not a TrueType or OpenType font (collections and WOFF are not supported)");
    const std::uint16_t numTables = read16(font, 4);
    std::vector<Table> tables;
    bool renamed = false;
    for (std::uint16_t i = 0; i < numTables; ++i) {
        const std::size_t at = 12 + std::size_t(i) * 16;
        const std::uint32_t tag = read32(font, at);
        const std::size_t offset = read32(font, at + 8);
        const std::size_t length = read32(font, at + 12);
        if (offset + length > font.size())
            throw std::runtime_error("a table lies outside the file");
        Bytes data(font.begin() + std::ptrdiff_t(offset), font.begin() + std::ptrdiff_t(offset + length));
        if (tag == tagOf("name")) {
            data = renamedNameTable(data, newFamily);
            renamed = true;
        }
        tables.push_back({tag, std::move(data)});
    }
    if (!renamed)
        throw std::runtime_error("the font has no name table");
    std::sort(tables.begin(), tables.end(), [](const Table& a, const Table& b) { return a.tag < b.tag; });

    // Offset table and directory (same version and search fields), then the tables, each on a
    // four-byte boundary.
    Bytes out(font.begin(), font.begin() + 12);
    out.resize(12 + tables.size() * 16);
    std::size_t headOffset = 0;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        while (out.size() % 4)
            out.push_back(0);
        Table& table = tables[i];
        const std::size_t offset = out.size();
        if (table.tag == tagOf("head")) {
            if (table.data.size() < 12)
                throw std::runtime_error("head table is truncated");
            write32(table.data, 8, 0); // checkSumAdjustment, computed over the whole file below
            headOffset = offset;
        }
        out.insert(out.end(), table.data.begin(), table.data.end());
        const std::size_t entry = 12 + i * 16;
        write32(out, entry, table.tag);
        write32(out, entry + 4, checksum(out, offset, table.data.size()));
        write32(out, entry + 8, std::uint32_t(offset));
        write32(out, entry + 12, std::uint32_t(table.data.size()));
    }
    while (out.size() % 4)
        out.push_back(0);
    if (headOffset)
        write32(out, headOffset + 8, 0xB1B0AFBAu - checksum(out, 0, out.size()));
    return out;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <input.ttf> <output.ttf> <new family>\n", argv[0]);
        return 2;
    }
    try {
        std::ifstream input(argv[1], std::ios::binary);
        if (!input)
            throw std::runtime_error(std::string("cannot read ") + argv[1]);
        const Bytes font((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
        const Bytes renamed = renameFamily(font, argv[3]);
        std::ofstream output(argv[2], std::ios::binary | std::ios::trunc);
        output.write(reinterpret_cast<const char*>(renamed.data()), std::streamsize(renamed.size()));
        if (!output.flush())
            throw std::runtime_error(std::string("cannot write ") + argv[2]);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s: %s\n", argv[0], failure.what());
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
