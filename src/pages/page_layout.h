// Where every settings page puts its group box.
#pragma once

#include "my_group_box.h"

inline void PlaceGroupBox(CMyGroupBox& group) {
    constexpr int kX = 5, kY = 5, kWidth = 310, kHeight = 350;
    group.MoveWindow(kX, kY, kWidth, kHeight);
}
