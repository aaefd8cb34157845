// IP address control: four fields of 0-255 separated by dots.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>

class QLineEdit;

class CIPAddressCtrl : public QWidget {
  public:
    explicit CIPAddressCtrl(QWidget* parent = nullptr);

    void SetAddress(std::uint8_t f0, std::uint8_t f1, std::uint8_t f2, std::uint8_t f3);
    // Fields in the order they are written; an empty field reads as 0.
    // Returns how many fields are not empty.
    int GetAddress(std::uint8_t& f0, std::uint8_t& f1, std::uint8_t& f2, std::uint8_t& f3) const;

    QLineEdit* Field(int index) const { return m_fields.at(static_cast<std::size_t>(index)); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ClampField(int index);
    // Focus to the field, its old digits selected so typing replaces them.
    void MoveTo(int index);
    // A dot typed into this field.
    void OnDot(int index);
    int IndexOf(const QObject* field) const;

    std::array<QLineEdit*, 4> m_fields{};
    // A full field just moved focus on by itself: the dot that usually
    // follows three digits is that same move, not one more.
    bool m_moved_by_itself = false;
};
