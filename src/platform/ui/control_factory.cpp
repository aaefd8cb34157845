/*
 * Turns one entry of a dialog template into a Qt widget and tells which colour requests that entry
 * makes. CreateControl lets NewWidget choose and set up the widget by kind, then applies the
 * rectangle and the visibility, which are handled alike for every kind. Buttons and sliders also
 * go through WatchHold, so that AnyKeyHeld and AnySliderHeld can report them while they are
 * pressed.
 */
#include "control_factory.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include "held_controls.h"
#include "ip_address_ctrl.h"

namespace vaz::ui {
namespace {

using res::ControlKind;

QWidget* NewWidget(const res::ControlTemplate& control, QWidget* parent) {
    const QString caption = QString::fromUtf8(control.caption);
    switch (control.kind) {
        case ControlKind::PushButton:
        case ControlKind::DefPushButton: {
            auto* button = new QPushButton(caption, parent);
            button->setFlat((control.style & res::kFlat) != 0);
            // Only the template's DefPushButton carries the default mark, which
            // CDialog::PressDefaultButton looks for when no push button has the focus.
            button->setAutoDefault(false);
            button->setDefault(control.kind == ControlKind::DefPushButton);
            WatchHold(button);
            return button;
        }
        case ControlKind::StaticText:
            return new QLabel(caption, parent);
        case ControlKind::StaticFrame: {
            auto* frame = new QFrame(parent);
            frame->setFrameShape(QFrame::Box);
            return frame;
        }
        case ControlKind::GroupBox:
            return new QGroupBox(caption, parent);
        case ControlKind::ComboDropDown:
        case ControlKind::ComboDropList: {
            auto* combo = new QComboBox(parent);
            combo->setEditable(control.kind == ControlKind::ComboDropDown);
            // Without this, Enter in an editable field would add the typed text to the list as a
            // new entry.
            combo->setInsertPolicy(QComboBox::NoInsert);
            // When its text field loses focus, Qt's editable combo box takes
            // the entry that matches the text and reports it as chosen
            // (activated): opening the list did that. The platform's combo
            // box reports only a choice in its list; typed text is not one.
            if (combo->lineEdit() != nullptr) {
                // Cuts only the connections that end in the combo box itself; other receivers of
                // editingFinished keep theirs.
                QObject::disconnect(combo->lineEdit(), &QLineEdit::editingFinished, combo, nullptr);
            }
            // Fixes both the minimum and the maximum, so the setGeometry in CreateControl cannot
            // stretch the field: a template height of 100 still gives 20.
            combo->setFixedHeight(kComboFieldHeight);
            return combo;
        }
        case ControlKind::Trackbar: {
            auto* slider = new QSlider(Qt::Horizontal, parent);
            slider->setTickPosition(QSlider::NoTicks);
            WatchHold(slider);
            return slider;
        }
        case ControlKind::Edit: {
            auto* edit = new QLineEdit(caption, parent);
            edit->setReadOnly((control.style & res::kReadOnly) != 0);
            return edit;
        }
        case ControlKind::IpAddress:
            return new CIPAddressCtrl(parent);
    }
    return nullptr;
}

}  // namespace

QWidget* CreateControl(const res::ControlTemplate& control, QWidget* parent) {
    QWidget* widget = NewWidget(control, parent);
    const res::PixelRect& r = control.rect;
    widget->setGeometry(r.x, r.y, r.width, r.height);
    // A child added to a parent that is already on screen stays hidden until it is shown, so
    // visible controls need this call too.
    widget->setVisible((control.style & res::kHidden) == 0);
    return widget;
}

// CDialog::CreateControls calls OnCtlColor once for each kind returned, so a combo box can get one
// answer for its field and another for its list.
std::vector<CtlColorKind> ColorKindsOf(const res::ControlTemplate& control) {
    switch (control.kind) {
        case ControlKind::PushButton:
        case ControlKind::DefPushButton:
            return {CtlColorKind::Button};
        case ControlKind::ComboDropDown:
        case ControlKind::ComboDropList:
            return {CtlColorKind::Edit, CtlColorKind::ListBox};
        case ControlKind::Edit:
            // A read-only edit asks as a static control does.
            return {(control.style & res::kReadOnly) != 0 ? CtlColorKind::Static
                                                          : CtlColorKind::Edit};
        case ControlKind::IpAddress:
            return {CtlColorKind::Edit};
        case ControlKind::StaticText:
        case ControlKind::StaticFrame:
        case ControlKind::GroupBox:
        case ControlKind::Trackbar:
            return {CtlColorKind::Static};
    }
    return {};
}

}  // namespace vaz::ui
