/*
 * Keeps the job's place as a single State and decides from a transition table whether a call may
 * come next. Instance::Run asks Check before the call's work and uses Commit only after a KOVA_OK,
 * so a refused or failed call leaves the place as it was.
 */
#include "render/api/call_order.h"

namespace kova::render {

struct CallOrderStateMachine::Transition {
    State from;
    CallEvent event;
    State to;
};

// At most one row fits a state and event, so the order of rows does not matter: StartPage leads
// from InJob to InPage, but from BeforeRepeatPage to InRepeatPage.
const CallOrderStateMachine::Transition* CallOrderStateMachine::FindTransition(CallEvent event) const {
    static constexpr Transition TRANSITIONS[] = {
        {State::Constructed, CallEvent::Create, State::Ready},
        {State::Ready, CallEvent::StartJob, State::InJob},
        {State::InJob, CallEvent::EndJob, State::Ready},
        {State::InJob, CallEvent::StartPage, State::InPage},
        {State::InJob, CallEvent::StartRepeatMode, State::BeforeRepeatPage},
        {State::InPage, CallEvent::EndPage, State::InJob},
        {State::BeforeRepeatPage, CallEvent::StartPage, State::InRepeatPage},
        {State::InRepeatPage, CallEvent::EndPage, State::AfterRepeatPage},
        {State::AfterRepeatPage, CallEvent::DoRepeat, State::BeforeRepeatPage},
        {State::AfterRepeatPage, CallEvent::EndRepeatMode, State::InJob},
    };
    for (const Transition& transition : TRANSITIONS) {
        if (transition.from == m_State && transition.event == event) return &transition;
    }
    return nullptr;
}

bool CallOrderStateMachine::Check(CallEvent event) const {
    const bool created = m_State != State::Constructed;
    const bool in_page = m_State == State::InPage || m_State == State::InRepeatPage;
    switch (event) {
        case CallEvent::Band: return in_page;
        case CallEvent::Query: return created;
        case CallEvent::WriteParameter: return created && !in_page;
        default: return FindTransition(event) != nullptr;
    }
}

void CallOrderStateMachine::Commit(CallEvent event) {
    // Band, Query and WriteParameter have no rows, so committing them moves nothing.
    if (const Transition* transition = FindTransition(event)) m_State = transition->to;
}

}  // namespace kova::render
