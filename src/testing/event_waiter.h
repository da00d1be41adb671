#pragma once
// Waiting a few milliseconds while the station keeps handling its events (the pauses of the tester's result
// pulse). The window uses a local event loop; the core falls back on letting events run through UserInterface.

namespace tribolog {

class UserInterface;

class EventWaiter {
public:
    virtual ~EventWaiter() = default;
    virtual void WaitMilliseconds(int ms) = 0;
};

// Lets pending events run until the time has passed.
class UserInterfaceWaiter final : public EventWaiter {
public:
    explicit UserInterfaceWaiter(UserInterface& ui) : ui_(ui) {}
    void WaitMilliseconds(int ms) override;

private:
    UserInterface& ui_;
};

}  // namespace tribolog
