#pragma once
// Two developer screens that exercise the platform layer: `debug/PlatformDemo`,
// a small screen of every kind of control that the headless script tests
// click through, and `debug/PlatformBench`, a busy screen of about fifty
// controls, pictures and a line of typing text that the benchmark measures.
namespace qm {
void register_platform_demo_screens();
}
