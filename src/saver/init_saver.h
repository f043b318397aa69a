// What the saver window's preparation writes into the background.
#pragma once

namespace vorlan {

inline constexpr char kCredit[] = "Made By Quentaro";

// Where the credit starts: 60 pixels left of the screen's centre, on the top edge.
int CreditLeft(int screenW);

}  // namespace vorlan
