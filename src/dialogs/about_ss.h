// The About window: a round badge with the product's name, the credits and the
// version, dragged with the mouse and closed with its OK.
#pragma once

#include <QDialog>
#include <cstdint>

class QLabel;
class QPushButton;

namespace vorlan {

class AboutSS : public QDialog {
    Q_OBJECT
public:
    static constexpr int kSide = 380;  // pixels; cut to a circle 12 pixels inside each edge

    explicit AboutSS(QWidget* parent = nullptr);

    // Controls by their names, from the top of the stacking order to the bottom.
    QPushButton* OK;
    QLabel* Version;
    QLabel* Label5;
    QLabel* Label3;
    QLabel* Label1;
    QLabel* VorlanBck;
    QLabel* Label2;
    QLabel* Label4;
    QLabel* Image1;

    bool dragging() const { return Dragging; }

public slots:
    void Form_Load();
    void OK_Click();

public:
    // The drag handles' mouse events; X and Y are in the pressed control's pixels.
    void Image1_MouseDown(Qt::MouseButtons Button, Qt::KeyboardModifiers Shift, float X, float Y);
    void Image1_MouseMove(Qt::MouseButtons Button, Qt::KeyboardModifiers Shift, float X, float Y);
    void Image1_MouseUp(Qt::MouseButtons Button, Qt::KeyboardModifiers Shift, float X, float Y);
    void Label1_MouseDown(Qt::MouseButtons Button, Qt::KeyboardModifiers Shift, float X, float Y);
    void Label1_MouseMove(Qt::MouseButtons Button, Qt::KeyboardModifiers Shift, float X, float Y);
    void Label1_MouseUp(Qt::MouseButtons Button, Qt::KeyboardModifiers Shift, float X, float Y);
    void Label3_MouseDown(Qt::MouseButtons Button, Qt::KeyboardModifiers Shift, float X, float Y);
    void Label3_MouseMove(Qt::MouseButtons Button, Qt::KeyboardModifiers Shift, float X, float Y);
    void Label3_MouseUp(Qt::MouseButtons Button, Qt::KeyboardModifiers Shift, float X, float Y);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct DragHandle;
    const DragHandle* HandleOf(const QObject* object) const;
    void BuildPictures();
    void BuildLabels();
    void PlaceTitleShadow();

    int16_t DragStartX = 0;
    int16_t DragStartY = 0;
    bool Dragging = false;
};

}  // namespace vorlan
