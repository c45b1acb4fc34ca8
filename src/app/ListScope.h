#pragma once

// Which of the task lists a refresh rebuilds.
enum class ListScope { Both, AllOnly, HotOnly };
