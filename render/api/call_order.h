#pragma once

namespace kova::render {

// What the host is about to do.
enum class CallEvent {
    Create,
    StartJob,
    EndJob,
    StartPage,
    EndPage,
    StartRepeatMode,
    DoRepeat,
    EndRepeatMode,
    Band,
    Query,  // any read of a parameter or a print mode
    WriteParameter,
};

// Admits each call only in its place in the job.
class CallOrderStateMachine {
public:
    bool Check(CallEvent event) const;
    // After the call's work has succeeded.
    void Commit(CallEvent event);

private:
    enum class State { Constructed, Ready, InJob, InPage, BeforeRepeatPage, InRepeatPage, AfterRepeatPage };
    struct Transition;

    const Transition* FindTransition(CallEvent event) const;

    State m_State = State::Constructed;
};

}  // namespace kova::render
