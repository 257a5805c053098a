# Writes the program's built-in firmware pieces from the firmware's .bin: seven
# pieces of decimal texts, pieces 1 to 6 of 1,357 bytes each while bytes
# remain, piece 7 the rest.
file(READ ${BIN} hex HEX)
string(LENGTH "${hex}" hexLength)
math(EXPR size "${hexLength} / 2")
set(pieceLength 1357)

set(pieces "")
foreach(piece RANGE 0 6)
    math(EXPR first "${piece} * ${pieceLength}")
    if(piece EQUAL 6)
        set(last ${size})
    else()
        math(EXPR last "${first} + ${pieceLength}")
        if(last GREATER size)
            set(last ${size})
        endif()
    endif()
    set(texts "")
    set(count 0)
    if(first LESS last)
        math(EXPR lastIndex "${last} - 1")
        foreach(i RANGE ${first} ${lastIndex})
            math(EXPR offset "${i} * 2")
            string(SUBSTRING "${hex}" ${offset} 2 byteHex)
            math(EXPR value "0x${byteHex}")
            math(EXPR column "${count} % 16")
            if(column EQUAL 0)
                string(APPEND texts "\n   ")
            endif()
            string(APPEND texts " \"${value}\",")
            math(EXPR count "${count} + 1")
        endforeach()
    endif()
    math(EXPR number "${piece} + 1")
    if(count EQUAL 0)
        # An empty piece still needs one element to be a valid array.
        set(texts "\n    nullptr")
    endif()
    string(APPEND pieces "const char* const kPiece${number}[] = {${texts}\n};\nconstexpr int kPiece${number}Length = ${count};\n\n")
endforeach()

file(WRITE ${OUT}.tmp "// Generated from the robot firmware's .bin at build time; do not edit.
#include \"app/data/FirmwareImage.h\"

namespace ostrel {
namespace {

${pieces}void fillPiece(QStringList& piece, const char* const* texts, int length)
{
    piece.clear();
    piece.reserve(length);
    for (int i = 0; i < length; ++i)
        piece.append(QString::fromLatin1(texts[i]));
}

} // namespace

const int kFirmwareSize = ${size};

void HInit1(FirmwareParts& firmwareParts)
{
    fillPiece(firmwareParts[0], kPiece1, kPiece1Length);
    fillPiece(firmwareParts[1], kPiece2, kPiece2Length);
    fillPiece(firmwareParts[2], kPiece3, kPiece3Length);
}

void HInit2(FirmwareParts& firmwareParts)
{
    fillPiece(firmwareParts[3], kPiece4, kPiece4Length);
    fillPiece(firmwareParts[4], kPiece5, kPiece5Length);
    fillPiece(firmwareParts[5], kPiece6, kPiece6Length);
}

void HInit3(FirmwareParts& firmwareParts)
{
    fillPiece(firmwareParts[6], kPiece7, kPiece7Length);
}

} // namespace ostrel
")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
