#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

#include "render/output/band_descriptor.h"
#include "render/output/commands/command_resource.h"
#include "render/output/dot_counter.h"
#include "render/output/job_context.h"
#include "render/output/spool/spool_output.h"

namespace kova::render {

// The last stage of a job: turns its events into the commands of the command resource, counts the dots of the
// halftoned lines, and owns the road to the host. A derived class adds what is printed between the commands.
// Every operation but a band's has been delivered when it returns.
class PrinterOutput {
public:
    PrinterOutput(const JobContext& context, const HostCallback& host) : m_Context(context), m_Spool(host) {}
    virtual ~PrinterOutput() = default;

    virtual KovaErrorCode Init();
    KovaErrorCode SendGroup1();
    KovaErrorCode Terminate();

    virtual KovaErrorCode StartJob();
    KovaErrorCode EndJob();

    KovaErrorCode StartPage(InkOrder inks, int32_t page_kind);
    virtual KovaErrorCode BandOut(const BandDescriptorList& band);
    // With `terminate` 0 the page is cancelled.
    KovaErrorCode EndPage(int32_t terminate, int32_t page_kind);

    // Moves the paper across lines without data, given in image lines from the top of the page or banner.
    virtual KovaErrorCode FeedPaper(int64_t /*from_line*/, int64_t /*to_line*/) { return KOVA_OK; }

    KovaErrorCode StartRepeatMode();
    KovaErrorCode DoRepeat();
    KovaErrorCode EndRepeatMode();
    bool InRepeatMode() const { return m_RepeatMode; }

    void SetParametersChanged(bool changed) { m_ParametersChanged = changed; }
    SpoolOutput& Spool() { return m_Spool; }

    bool IsDotCountOn() const;
    bool IsInkAmountOn() const;
    // Whether the host's callback takes printer bytes, and whether this job makes them.
    bool IsPrinterDataPath() const { return !m_Spool.Host().TakesPlanes(); }
    bool IsPrinterDataOn() const;

protected:
    // The derived class's share of a page's start, a page's end and a job's end. Each runs before the commands.
    // A page that OpenPage refuses has not started, and one that ClosePage refuses has not ended: both run before
    // the page's dot counts and ink amounts are touched, so that those stay as they were. A page that FinishPage
    // refuses is over, and its counts are merged.
    virtual KovaErrorCode OpenPage() { return KOVA_OK; }
    virtual KovaErrorCode PreparePage() { return KOVA_OK; }
    virtual KovaErrorCode ClosePage(int32_t /*page_kind*/) { return KOVA_OK; }
    virtual KovaErrorCode FinishPage(int32_t /*page_kind*/) { return KOVA_OK; }
    virtual KovaErrorCode FinishJob() { return KOVA_OK; }

    virtual ParameterSource CommandParameters() const { return {&m_Context.params.Table(), ParamTableGetValue}; }
    virtual bool ReportsStartPageCommand() const { return true; }

    const JobContext& Context() const { return m_Context; }
    const InkOrder& Inks() const { return m_Inks; }

private:
    KovaErrorCode Send(std::initializer_list<CommandGroupID> groups);
    // After a failure `failed` is the index of the group that it came from.
    KovaErrorCode Send(std::span<const CommandGroupID> groups, size_t& failed);
    // One whole operation, when printer data is on: a marker, the group, and the wait for its delivery.
    KovaErrorCode SendAndDrain(CommandGroupID group);
    KovaErrorCode SendPageCommands(int32_t page_kind);
    KovaErrorCode SendEndPageCommands(int32_t terminate, int32_t page_kind);
    KovaErrorCode SendEndJobCommands();

    KovaErrorCode InitDotCount();
    KovaErrorCode CountDots(const GroupPlanes& group, int32_t lines);
    KovaErrorCode FinishDotCount();

    JobContext m_Context;
    SpoolOutput m_Spool;
    CommandResource m_Commands;
    DotCountHolder m_DotCounts;
    InkOrder m_Inks;

    bool m_ParametersChanged = false;
    bool m_JobStartPending = false;  // no page has been started in this job
    bool m_RepeatMode = false;
    bool m_LastPageInRepeat = false;
    bool m_CountingDots = false;  // until the page's counts are merged, which a repeated EndPage must not do again
};

}  // namespace kova::render
