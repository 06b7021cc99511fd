#pragma once

class QLabel;
class QPushButton;

// Widens a control whose caption does not fit in the language in force; never narrows it. Text sizes
// set in points show larger on screens of more than 72 dots per inch than the design sizes allowed for.
namespace caption_fit {

enum class Keep { Left, Centre };

void Widen(QLabel& label, Keep keep);
void Widen(QPushButton& button, Keep keep);

}  // namespace caption_fit
