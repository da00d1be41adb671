#pragma once
// The badge reader kinds (the setting BarCodeFlag) and what sets each one apart: how it is connected, the reader
// port's line settings, the burst timer and the decoder of its bytes. One row per kind, so a new reader is one row.

#include <array>

namespace tribolog {

// The numbers are those of the settings file. A number that names no kind (a hand-edited file) is kept as it is,
// so the file is written back unchanged; it has no row, opens no reader port and is not typed identification.
enum class ReaderKind : int {
    Keyboard = 0,
    Wedge = 1,  // bar-code or magnetic-stripe reader that types like a keyboard
    HidProx = 2,
    CasiRusco = 3,  // Casi-Rusco or Wiegand
    GeneralRs232 = 4,
    HidRw400 = 5,
};

enum class ReaderConnection {
    Keyboard,    // the employee types into the entry box
    Wedge,       // the reader types into the entry box, with the wedge rules of the typed identification
    ReaderPort,  // the second serial port ProxComm
};

// How the bytes a reader-port kind sent become a badge.
enum class ReaderDecoder {
    None,        // keyboard and wedge: the typed identification reads the entry box
    HexLine,     // a line of hexadecimal digits, then a bit field
    BitPerByte,  // one byte per bit, then a bit field
    TextLine,    // a text line compared as text
    ByteValues,  // a number built from the byte values, then a bit field
};

struct ReaderKindRow {
    ReaderKind kind;
    const char* caption;  // the option of the employee-selection settings window
    ReaderConnection connection;
    const char* lineSettings;  // the reader port's "baud,parity,data bits,stop bits"; empty without one
    bool discardNulls;         // kind 5 keeps null bytes, they are part of the number
    // The burst timer's interval (ms), started by the first byte of a burst that is decoded whole; 0 when a
    // reading is decoded as its bytes arrive.
    int burstMs;
    bool readsOnReceive;  // false: the bytes stay in the port until the burst timer fires
    ReaderDecoder decoder;
};

// The six kinds in the order of their numbers and of the settings window's options.
inline constexpr std::array<ReaderKindRow, 6> kReaderKinds = {{
    {.kind = ReaderKind::Keyboard,
     .caption = "Keyboard",
     .connection = ReaderConnection::Keyboard,
     .lineSettings = "",
     .discardNulls = true,
     .burstMs = 0,
     .readsOnReceive = true,
     .decoder = ReaderDecoder::None},
    {.kind = ReaderKind::Wedge,
     .caption = "BarCode/Mag reader",
     .connection = ReaderConnection::Wedge,
     .lineSettings = "",
     .discardNulls = true,
     .burstMs = 0,
     .readsOnReceive = true,
     .decoder = ReaderDecoder::None},
    {.kind = ReaderKind::HidProx,
     .caption = "HID Prox card reader",
     .connection = ReaderConnection::ReaderPort,
     .lineSettings = "9600,n,8,1",
     .discardNulls = true,
     .burstMs = 0,
     .readsOnReceive = true,
     .decoder = ReaderDecoder::HexLine},
    {.kind = ReaderKind::CasiRusco,
     .caption = "Casi-Rusco or Wiegand",
     .connection = ReaderConnection::ReaderPort,
     .lineSettings = "19200,n,8,1",
     .discardNulls = true,
     .burstMs = 200,
     .readsOnReceive = true,
     .decoder = ReaderDecoder::BitPerByte},
    {.kind = ReaderKind::GeneralRs232,
     .caption = "General RS232 reader",
     .connection = ReaderConnection::ReaderPort,
     .lineSettings = "9600,n,8,1",
     .discardNulls = true,
     .burstMs = 0,
     .readsOnReceive = true,
     .decoder = ReaderDecoder::TextLine},
    {.kind = ReaderKind::HidRw400,
     .caption = "HID RW-400 reader",
     .connection = ReaderConnection::ReaderPort,
     .lineSettings = "57600,n,8,1",
     .discardNulls = false,
     .burstMs = 100,
     .readsOnReceive = false,
     .decoder = ReaderDecoder::ByteValues},
}};

// The number the settings file holds, and back (any number is kept, see ReaderKind).
constexpr int ReaderKindNumber(ReaderKind kind) {
    return static_cast<int>(kind);
}
constexpr ReaderKind ReaderKindFromNumber(int number) {
    return static_cast<ReaderKind>(number);
}

// The row of a kind; nullptr for a number that names none.
constexpr const ReaderKindRow* FindReaderKind(ReaderKind kind) {
    for (const ReaderKindRow& row : kReaderKinds)
        if (row.kind == kind) return &row;
    return nullptr;
}

// The kind as the settings window shows and saves it: one that names no kind becomes the keyboard.
constexpr ReaderKind KnownReaderKindOrKeyboard(ReaderKind kind) {
    return FindReaderKind(kind) ? kind : ReaderKind::Keyboard;
}

// A reader on the reader port (kinds 2 to 5).
constexpr bool UsesReaderPort(ReaderKind kind) {
    const ReaderKindRow* row = FindReaderKind(kind);
    return row && row->connection == ReaderConnection::ReaderPort;
}

// The keyboard or a wedge (kinds 0 and 1): what arrives in the entry box is also tried as a badge.
constexpr bool TypesIntoEntry(ReaderKind kind) {
    const ReaderKindRow* row = FindReaderKind(kind);
    return row && row->connection != ReaderConnection::ReaderPort;
}

// Anything but the keyboard, a number that names no kind included: a reader may send a stray Enter, and message
// windows close by themselves since nobody stands at the keyboard to press OK.
constexpr bool HasBadgeReader(ReaderKind kind) {
    return kind != ReaderKind::Keyboard;
}

// The main window asks to scan a badge: a reader kind above the keyboard (a negative number from a hand-edited
// file keeps the typing prompts).
constexpr bool PromptsToScanBadge(ReaderKind kind) {
    return ReaderKindNumber(kind) > ReaderKindNumber(ReaderKind::Keyboard);
}

}  // namespace tribolog
