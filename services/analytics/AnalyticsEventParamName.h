#pragma once

namespace arena {

/// Tags of well-known analytics parameter names.
enum class AnalyticsEventParamName { ProgressionType = 0, Level = 1, Score = 2 };

}  // namespace arena
