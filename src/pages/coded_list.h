// Lists whose entries stand for the device's value codes: entry i shows the
// text of row i of a value table and sends its code.
#pragma once

#include <QComboBox>
#include <cstdint>
#include <optional>
#include <span>

#include "link/value_codes.h"

QString CodedText(std::string_view text);
// Appends the table's texts, in table order.
void InsertCodedItems(QComboBox* combo, std::span<const devlink::CodedValue> table);
// The code of the entry selected now; nothing when no entry is.
std::optional<std::uint8_t> ChosenCode(const QComboBox* combo,
                                       std::span<const devlink::CodedValue> table);
