// Member-name encodings (see name_encoding.h).
#include "processor/zip/name_encoding.h"

#include "platform/dos/cp437.h"

namespace zip {

namespace {

// Hosts, by the high byte of "version made by", whose tools store names in the OEM code page.
bool WritesOemNames(uint16_t versionMadeBy) {
    switch (versionMadeBy >> 8) {
        case 0:   // FAT
        case 6:   // HPFS
        case 10:  // NTFS, as the format's notes number it
        case 11:  // NTFS, as other writers number it
        case 14:  // VFAT
            return true;
        default:
            return false;
    }
}

void AppendUtf8(char32_t codePoint, std::string& out) {
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

// ASCII stays as it is (control bytes included, so the name checks still see them); the
// upper half becomes its code page 437 character, 255 the no-break space it is in names.
std::string Cp437NameToUtf8(std::string_view name) {
    std::string out;
    out.reserve(name.size() * 2);
    for (char c : name) {
        const auto code = static_cast<uint8_t>(c);
        if (code < 0x80) out.push_back(c);
        else AppendUtf8(code == 0xFF ? U'\u00A0' : dos::Cp437ToUnicode(code), out);
    }
    return out;
}

bool IsAscii(std::string_view text) {
    for (char c : text) {
        if (static_cast<uint8_t>(c) >= 0x80) return false;
    }
    return true;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<uint8_t>(text[i]);
        size_t length;
        char32_t codePoint;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, codePoint = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, codePoint = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, codePoint = lead & 0x07;
        } else {
            return false;
        }
        if (text.size() - i < length) return false;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

void DecodeStoredName(ZipMember& member) {
    if (member.flags & kFlagUtf8Name) return;
    if (!WritesOemNames(member.versionMadeBy) || IsAscii(member.name)) return;
    // A name that would outgrow the format's 16-bit length keeps its bytes, so that a rewrite
    // can still store it.
    std::string converted = Cp437NameToUtf8(member.name);
    if (converted.size() <= 0xFFFF) member.name = std::move(converted);
}

uint16_t NameFlag(std::string_view name) {
    return !IsAscii(name) && IsValidUtf8(name) ? kFlagUtf8Name : 0;
}

}  // namespace zip
