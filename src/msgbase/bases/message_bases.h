#pragma once

namespace gorvan {

class Config;
class Log;
class Poster;

// Lets the poster write echomail into Squish, JAM, Hudson, GoldBase, EzyCom and PCBoard bases.
// The configuration and the log must outlive it.
void RegisterMessageBases(Poster& poster, Config& config, Log& log);

}  // namespace gorvan
