#include "microweave/tavi/logic/page_planner.h"

namespace kova::microweave {
namespace {

constexpr int32_t USES_LOWER_START = 1;  // as HeadLayout::lower_mode
constexpr int32_t NO_START_VALUE = -1;

// To the nearest multiple of the unit; without a unit, up to an even raster if asked.
int32_t Rounded(int64_t position, uint32_t unit_raster, bool make_even) {
    const auto raster = static_cast<uint32_t>(position);
    if (position == NO_POSITION) return NO_POSITION;
    if (unit_raster != 0) return static_cast<int32_t>((raster + unit_raster / 2) / unit_raster * unit_raster);
    return static_cast<int32_t>(make_even ? raster + raster % 2 : raster);
}

}  // namespace

PagePlanner::PagePlanner(const JobSettings& settings)
    : m_Resource(MicroweaveResourceCreate(settings.environment, settings.unit_no, settings.paper_source)),
      m_Logic(m_Resource, settings.option.correction),
      m_HeadUse{static_cast<int32_t>(m_Resource.params.head_use.size()), m_Resource.params.head_use.data()} {}

bool PagePlanner::HasZeroData() const {
    const WeavePattern* const pattern = m_Resource.layout.Pattern(MAIN_PATTERN_SLOT);
    return pattern && pattern->options & PATTERN_HAS_ZERO_DATA;
}

void PagePlanner::GetZeroStartJob(int32_t start_raster, ZeroPosition& answer) const {
    Require(HasZeroData(), ERR_NO_ZERO_DATA);
    const WeavePattern& pattern = *m_Resource.layout.Pattern(MAIN_PATTERN_SLOT);
    answer.StartRaster = start_raster;
    answer.Upper = pattern.HasRule(RULE_UPPER);
    answer.AutoLower = m_Resource.layout.Pattern(LOWER_EDGE_PATTERN_SLOT) != nullptr;
    answer.Lower = pattern.HasRule(RULE_LOWER) || answer.AutoLower;
}

void PagePlanner::GetZeroStartPage(uint32_t unit_raster, ZeroPosition& answer) {
    Require(HasZeroData(), ERR_NO_ZERO_DATA);
    const bool automatic = m_Resource.layout.lower_mode == USES_LOWER_START;
    const int64_t position = automatic ? m_Logic.GetLowerStart() : GetCorrectLower()[1];
    answer.PositioningGap = automatic ? static_cast<int32_t>(m_Logic.GetPositioningGap()) : 0;
    answer.CorrectLowerPosition = Rounded(position, unit_raster, true);
}

std::array<int64_t, 2> PagePlanner::GetCorrectLower() {
    Require(m_Resource.layout.lower_correction >= 0, ERR_NO_LOWER_CORRECTION);
    return {m_Resource.layout.lower_correction, m_Logic.GetLowerLimit()};
}

SwitchingPosition PagePlanner::GetSwitchingPosition(uint32_t unit_raster, int32_t top_margin) {
    auto [correction, limit] = GetCorrectLower();
    if (limit < NO_POSITION / 2) limit += top_margin;
    m_SwitchingPositions = {Rounded(correction, unit_raster, false), Rounded(limit, unit_raster, HasZeroData())};
    return {static_cast<int32_t>(m_SwitchingPositions.size()), m_SwitchingPositions.data()};
}

int32_t PagePlanner::GetMinimumLength() const {
    Require(m_Resource.layout.minimum_length != 0, ERR_NO_MINIMUM_LENGTH);
    return m_Resource.layout.minimum_length;
}

void PagePlanner::GetStartValue(int32_t& answer) const {
    answer = NO_START_VALUE;
    Require(m_Resource.layout.start_value >= NO_START_VALUE, ERR_NO_START_VALUE);
    answer = m_Resource.layout.start_value;
}

const HeadUse* PagePlanner::GetHeadUse(TaviErrorCode without_heads) const {
    Require(m_HeadUse.num > 0, without_heads);
    return &m_HeadUse;
}

void PagePlanner::CheckLength(int32_t length) const {
    Require(length >= m_Resource.layout.minimum_length, ERR_LENGTH_TOO_SHORT);
}

}  // namespace kova::microweave
