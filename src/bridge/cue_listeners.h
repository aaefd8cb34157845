// Everyone who shows the session's one cue show: the panel's cue window, the
// OSC feedback and the web pages. The show tells one listener; this tells
// them all, each for as long as it holds its handle.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bridge {

class CueListeners {
    struct Shared;

  public:
    // The show's state changed (read it from the show).
    using Changed = std::function<void()>;
    // A line the show told, as it told it: the cue file's names are in it
    // as the file gives them, to be made safe where they are shown.
    using Told = std::function<void(const std::string& line)>;

    // Removes its listener when it goes, whichever of the two goes first.
    class Handle {
      public:
        Handle() = default;
        ~Handle();
        Handle(Handle&& other) noexcept;
        Handle& operator=(Handle&& other) noexcept;
        Handle(const Handle&) = delete;
        Handle& operator=(const Handle&) = delete;

      private:
        friend class CueListeners;
        Handle(std::weak_ptr<Shared> shared, std::uint64_t id);
        void Remove();

        std::weak_ptr<Shared> shared_;
        std::uint64_t id_ = 0;
    };

    CueListeners();

    // Either may be empty.
    [[nodiscard]] Handle Add(Changed changed, Told told);
    // Each listener there when it is called in turn; one removed meanwhile
    // (by an earlier one's call) is not called.
    void TellChanged() const;
    void TellTold(const std::string& line) const;

  private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace bridge
