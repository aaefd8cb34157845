// While the program waits for a switcher, the windows keep painting and their
// timers keep running, but operator input is held back and delivered in the
// order it came once the handler that waits has finished, as queued input
// always was: no handler starts while another one waits.
#pragma once

#include <QObject>
#include <QPointer>
#include <deque>
#include <functional>
#include <memory>

class QEvent;

class InputDeferral final : public QObject {
  public:
    InputDeferral();
    ~InputDeferral() override;
    InputDeferral(const InputDeferral&) = delete;
    InputDeferral& operator=(const InputDeferral&) = delete;

    // Input from Begin to the matching End is held; waits may nest.
    void Begin();
    void End();
    bool holding() const { return depth_ > 0; }
    // Input held back and not yet delivered.
    bool has_held() const { return !held_.empty(); }

    // Called when a key or mouse button is pressed while input is held: a wait
    // that may be abandoned for the operator ends at once.
    void SetOnPress(std::function<void()> on_press) { on_press_ = std::move(on_press); }

  protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

  private:
    struct Held {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
    };

    bool Holds(const QObject* receiver, const QEvent* event) const;
    void Deliver();

    int depth_ = 0;
    bool delivering_ = false;
    std::deque<Held> held_;
    std::function<void()> on_press_;
};

// Holds input for as long as it lives.
class InputHold {
  public:
    explicit InputHold(InputDeferral& deferral) : deferral_(deferral) { deferral_.Begin(); }
    ~InputHold() { deferral_.End(); }
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;

  private:
    InputDeferral& deferral_;
};
