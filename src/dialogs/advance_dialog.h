// The advanced options: where the runs of numbers of the four random events
// start, with the chance of each event that the runs give.
#pragma once

#include <QDialog>
#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace vorlan {

struct Settings;

class Advance : public QDialog {
    Q_OBJECT
public:
    // Combo1(0) and Combo1(4) are hidden and hold the fixed ends 0 and 10.
    static constexpr int kBoxes = 5;
    static constexpr int kEvents = 4;

    explicit Advance(Settings& settings, QWidget* parent = nullptr);

    // Controls by their names; arrays are indexed as the form's control arrays.
    QGroupBox* Frame1;
    QLabel* Label2;
    std::array<QLabel*, 4> Label1{};  // 1..3
    std::array<QComboBox*, kBoxes> Combo1{};
    QGroupBox* Frame2;
    std::array<QLabel*, kEvents> MeanLab{};
    QPushButton* OK;
    QPushButton* Cancel;

    // Rewrites the four meanings from the boxes' current texts.
    void RefreshMeanings();
    // True when the text of box Index (1..3) is not a single digit strictly between
    // its neighbours; then the range is shown in a message and the text stays.
    bool InValidData(int Index);
    // True keeps the focus in box Index.
    bool Combo1_Validate(int Index);
    // KeyAscii 13 (Enter) moves on from a valid box, 27 (Esc) puts back the value in effect.
    void Combo1_KeyPress(int Index, int KeyAscii);

public slots:
    void Advance_Form_Load();
    void Advance_OK_Click();
    void Advance_Cancel_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildBoxes();
    void BuildMeanings();
    void BuildButtons();
    double ValueOf(int box) const;
    int BoxOf(const QObject* object) const;
    int FocusedBox() const;
    void WatchFocus(QWidget* control);
    bool MayTakeFocus(const QObject* target);
    bool Press(QObject* watched);
    bool BoxKeyPress(int box, const QKeyEvent& event);

    Settings& settings_;
};

}  // namespace vorlan
