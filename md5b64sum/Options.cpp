// SPDX-License-Identifier: MIT
#include "md5b64sum/Options.h"

#include <array>
#include <initializer_list>
#include <limits>

namespace md5b64 {

namespace {

// Each option, by short letter or long name, comes down to one of these, and Apply switches on it.
enum class TOptionId {
  Algorithm,
  Binary,
  Check,
  ChecksumType,
  ETag,
  Help,
  Hex,
  IgnoreMissing,
  Jobs,
  PartSize,
  Quiet,
  Status,
  Strict,
  Tag,
  Text,
  Threshold,
  Version,
  Warn,
  Zero,
};

// None refuses "=value"; Required takes "=value" or else the next argument; Optional takes a value
// only after "=", and that value may not be empty.
enum class TValue { None, Required, Optional };

struct TLongOption {
  std::string_view Name;
  TOptionId Id;
  TValue Value;
  /// One of md5sum's own options: a beginning md5sum takes for it still means it here.
  bool Md5sums = false;
};

// In the order that --help lists them, which is also the order an ambiguity is reported in.
constexpr std::array<TLongOption, 19> LongOptions{{
    {"algorithm", TOptionId::Algorithm, TValue::Required},
    {"binary", TOptionId::Binary, TValue::None, true},
    {"check", TOptionId::Check, TValue::None, true},
    {"etag", TOptionId::ETag, TValue::Optional},
    {"checksum-type", TOptionId::ChecksumType, TValue::Required},
    {"part-size", TOptionId::PartSize, TValue::Required},
    {"threshold", TOptionId::Threshold, TValue::Required},
    {"hex", TOptionId::Hex, TValue::None},
    {"tag", TOptionId::Tag, TValue::None, true},
    {"text", TOptionId::Text, TValue::None, true},
    {"zero", TOptionId::Zero, TValue::None, true},
    {"jobs", TOptionId::Jobs, TValue::Required},
    {"ignore-missing", TOptionId::IgnoreMissing, TValue::None, true},
    {"quiet", TOptionId::Quiet, TValue::None, true},
    {"status", TOptionId::Status, TValue::None, true},
    {"strict", TOptionId::Strict, TValue::None, true},
    {"warn", TOptionId::Warn, TValue::None, true},
    {"help", TOptionId::Help, TValue::None, true},
    {"version", TOptionId::Version, TValue::None, true},
}};

// Shared by --part-size and --threshold, so both report a bad size alike.
constexpr std::string_view SizeExpected =
    "a positive whole number of bytes with an optional K, M or G (or KB, KiB, MB, MiB, GB, "
    "GiB) is expected";

// The size, or a usage error naming the option; "--threshold 0" fails, since ParsePartSize refuses
// zero.
std::uint64_t SizeOf(std::string_view Option, std::string_view Value) {
  const std::optional<std::uint64_t> Size = ParsePartSize(Value);
  if (!Size)
    throw ESumUsageError("invalid " + std::string(Option) + " '" + std::string(Value) +
                         "': " + std::string(SizeExpected));
  return *Size;
}

// An argument that is none of the option's values, as getopt's users report it, with the
// values listed.
ESumUsageError InvalidArgument(std::string_view Value, std::string_view Option,
                               std::initializer_list<std::string_view> Valid) {
  // One line naming the value and option, then each valid value on its own indented line.
  std::string Message =
      "invalid argument '" + std::string(Value) + "' for '" + std::string(Option) + "'\n";
  Message += "Valid arguments are:";
  for (const std::string_view Name : Valid)
    Message += "\n  - '" + std::string(Name) + "'";
  return ESumUsageError{Message};
}

// Only these seven letters are short options; any other letter is reported by ParseSumOptions. Of
// them, -a and -j take a value.
std::optional<TOptionId> ShortOption(char Letter) noexcept {
  switch (Letter) {
  case 'a':
    return TOptionId::Algorithm;
  case 'b':
    return TOptionId::Binary;
  case 'c':
    return TOptionId::Check;
  case 'j':
    return TOptionId::Jobs;
  case 't':
    return TOptionId::Text;
  case 'w':
    return TOptionId::Warn;
  case 'z':
    return TOptionId::Zero;
  default:
    return std::nullopt;
  }
}

// An exact name is returned at once. Otherwise every option the name begins is counted, in table
// order, and Written, the whole argument with any "=value", is used in the unrecognized-option
// message. For example, "--t" matches threshold, tag and text; two of them are md5sum's, so the
// ambiguity is reported with all three listed. "--e" matches only etag and returns it. An empty
// name, as in "--=x", begins every option and is ambiguous.
const TLongOption& FindLongOption(std::string_view Name, std::string_view Written) {
  const TLongOption* Found = nullptr;
  const TLongOption* FoundOfMd5sum = nullptr;
  std::string Candidates;
  int Matches = 0, MatchesOfMd5sum = 0;
  for (const TLongOption& Option : LongOptions) {
    if (Option.Name == Name)
      return Option;
    if (Option.Name.substr(0, Name.size()) == Name) {
      Found = &Option;
      ++Matches;
      Candidates += " '--" + std::string(Option.Name) + "'";
      if (Option.Md5sums) {
        FoundOfMd5sum = &Option;
        ++MatchesOfMd5sum;
      }
    }
  }
  if (Matches == 0)
    throw ESumUsageError("unrecognized option '" + std::string(Written) + "'");
  // Scripts written for md5sum keep working: --c is --check and --h is --help, as there,
  // though --checksum-type and --hex begin alike.
  if (MatchesOfMd5sum == 1)
    return *FoundOfMd5sum;
  if (Matches > 1)
    throw ESumUsageError("option '--" + std::string(Name) +
                         "' is ambiguous; possibilities:" + Candidates);
  return *Found;
}

// Applies one option; true when it ends the reading (--help, --version).
bool Apply(TSumOptions& Options, TOptionId Id, std::string_view Value) {
  // Value is empty for options given without one.
  switch (Id) {
  case TOptionId::Binary:
    Options.Binary = true;
    break;
  case TOptionId::Text:
    Options.Binary = false;
    break;
  case TOptionId::Check:
    Options.Check = true;
    break;
  // An unknown name is reported with the six names ParseAlgorithm is expected to accept.
  case TOptionId::Algorithm: {
    const std::optional<TSumAlgorithm> Algorithm = ParseAlgorithm(Value);
    if (!Algorithm)
      throw InvalidArgument(Value, "--algorithm",
                            {"md5", "crc32", "crc32c", "crc64nvme", "sha1", "sha256"});
    Options.Algorithm = *Algorithm;
    break;
  }
  case TOptionId::ChecksumType: {
    const std::optional<TChecksumType> Type = ParseChecksumType(Value);
    if (!Type)
      throw InvalidArgument(Value, "--checksum-type", {"COMPOSITE", "FULL_OBJECT"});
    Options.ChecksumType = *Type;
    // A composite is of parts: the rule's, the AWS CLI's when no other is given.
    if (*Type == TChecksumType::Composite)
      Options.ETag = true;
    break;
  }
  case TOptionId::ETag: {
    // No value: the AWS CLI's rule. A size: the plain rule of earlier versions, kept for
    // the scripts written against them.
    Options.ETag = true;
    // Empty here means no value: ParseSumOptions already refused "--etag=". Uploader names are
    // tried before sizes.
    if (Value.empty()) {
      Options.ETagRule.Uploader = TUploader::Aws;
    } else if (const std::optional<TUploader> Uploader = ParseUploader(Value)) {
      Options.ETagRule.Uploader = *Uploader;
    } else if (const std::optional<std::uint64_t> Size = ParsePartSize(Value)) {
      Options.ETagRule.Uploader = TUploader::Plain;
      Options.ETagRule.PartSize = *Size;
    } else {
      throw ESumUsageError("invalid --etag argument '" + std::string(Value) +
                           "': aws, s3cmd, rclone or a size is expected");
    }
    break;
  }
  // A part size alone turns ETags on but leaves the uploader as it was.
  case TOptionId::PartSize:
    Options.ETag = true;
    Options.ETagRule.PartSize = SizeOf("--part-size", Value);
    break;
  case TOptionId::Threshold:
    Options.ETag = true;
    Options.ETagRule.Threshold = SizeOf("--threshold", Value);
    break;
  case TOptionId::Jobs: {
    const std::optional<std::uint64_t> Jobs = ParseJobCount(Value);
    if (!Jobs)
      throw ESumUsageError("invalid number of jobs: '" + std::string(Value) + "'");
    Options.Jobs = *Jobs;
    break;
  }
  case TOptionId::Hex:
    Options.Hex = true;
    break;
  case TOptionId::Tag:
    // As in md5sum: --tag undoes an earlier -t or -b; only a later -t is refused.
    Options.Tag = true;
    Options.Binary.reset();
    break;
  case TOptionId::Zero:
    Options.Zero = true;
    break;
  case TOptionId::IgnoreMissing:
    Options.IgnoreMissing = true;
    break;
  // The three report levels replace one another, as md5sum's do.
  case TOptionId::Quiet:
    Options.Quiet = true;
    Options.Status = Options.Warn = false;
    break;
  case TOptionId::Status:
    Options.Status = true;
    Options.Quiet = Options.Warn = false;
    break;
  case TOptionId::Warn:
    Options.Warn = true;
    Options.Quiet = Options.Status = false;
    break;
  case TOptionId::Strict:
    Options.Strict = true;
    break;
  // Returning true makes ParseSumOptions return at once, so later arguments are not read and
  // CheckCombination does not run.
  case TOptionId::Help:
    Options.Help = true;
    return true;
  case TOptionId::Version:
    Options.Version = true;
    return true;
  }
  return false;
}

// Runs once all arguments are read, so the order of the options does not matter.
void CheckCombination(const TSumOptions& Options) {
  // Binary == false holds only when -t set it; an unset Binary does not compare equal to false.
  if (Options.Tag && Options.Binary == false)
    throw ESumUsageError("--tag does not support --text mode");
  if (Options.ChecksumType) {
    const bool Composite = *Options.ChecksumType == TChecksumType::Composite;
    // The algorithm must offer the asked checksum type; HasComposite and HasFullObject decide per
    // algorithm.
    if (Composite ? !HasComposite(Options.Algorithm) : !HasFullObject(Options.Algorithm))
      throw ESumUsageError(std::string(AlgorithmName(Options.Algorithm)) + " has no " +
                           (Composite ? "COMPOSITE" : "FULL_OBJECT") + " checksum type");
  }
  // Outside check mode, any of the check-only options is an error; the first given, in this order,
  // is the one reported.
  if (!Options.Check) {
    const struct {
      bool Given;
      const char* Name;
    } CheckOnly[] = {
        {Options.IgnoreMissing, "--ignore-missing"},
        {Options.Status, "--status"},
        {Options.Warn, "--warn"},
        {Options.Quiet, "--quiet"},
        {Options.Strict, "--strict"},
    };
    for (const auto& Option : CheckOnly)
      if (Option.Given)
        throw ESumUsageError(std::string("the ") + Option.Name +
                             " option is meaningful only when verifying checksums");
    return;
  }
  // In check mode, Binary counts when either -b or -t set it, since the optional is tested for a
  // value.
  if (Options.Zero)
    throw ESumUsageError("the --zero option is not supported when verifying checksums");
  if (Options.Tag)
    throw ESumUsageError("the --tag option is meaningless when verifying checksums");
  if (Options.Binary)
    throw ESumUsageError(
        "the --binary and --text options are meaningless when verifying checksums");
}

} // namespace

// The last character must be a digit, so "8" gives 8 while "8k" or "8KB" give nothing; zero is
// refused by ParsePartSize.
std::optional<std::uint64_t> ParseJobCount(std::string_view Text) noexcept {
  // A part size without a suffix is the same kind of number.
  if (Text.empty() || Text.back() < '0' || Text.back() > '9')
    return std::nullopt;
  return ParsePartSize(Text);
}

std::optional<std::uint64_t> ParsePartSize(std::string_view Text) noexcept {
  // With no digit at all, find_last_of gives npos and npos + 1 wraps to 0, so the whole text is
  // the unit: "MB" gets a multiplier, then fails below as having no number.
  const std::size_t UnitAt = Text.find_last_of("0123456789") + 1;
  std::string Unit(Text.substr(UnitAt));
  for (char& Letter : Unit)
    if (Letter >= 'A' && Letter <= 'Z')
      Letter = static_cast<char>(Letter - 'A' + 'a');
  // "B" and "iB" after the letter change nothing: the AWS CLI reads KB as 1024 bytes too.
  if (Unit.ends_with("ib"))
    Unit.resize(Unit.size() - 2);
  else if (Unit.ends_with('b'))
    Unit.pop_back();
  // "5MiB": the unit "mib" becomes "m", so 5 × 1048576 = 5242880. A bare "B" leaves an empty unit
  // after a letter, so "5B" gets 0 and is refused, as are "5x" and "5kk".
  const std::uint64_t Multiplier = Unit == "k"             ? 1ull << 10
                                   : Unit == "m"           ? 1ull << 20
                                   : Unit == "g"           ? 1ull << 30
                                   : UnitAt == Text.size() ? 1
                                                           : 0;
  // Zero marks a unit that is none of these.
  if (Multiplier == 0)
    return std::nullopt;
  // What precedes the unit may still hold other characters: "1k2" has no unit but is refused by
  // the digit loop.
  Text = Text.substr(0, UnitAt);
  if (Text.empty())
    return std::nullopt;
  constexpr std::uint64_t Max = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t Value = 0;
  for (const char Digit : Text) {
    if (Digit < '0' || Digit > '9')
      return std::nullopt;
    const auto DigitValue = static_cast<std::uint64_t>(Digit - '0');
    // Value × 10 + DigitValue stays within 64 bits exactly when Value ≤ (Max − DigitValue) / 10.
    if (Value > (Max - DigitValue) / 10)
      return std::nullopt;
    Value = Value * 10 + DigitValue;
  }
  // Dividing first keeps the product from overflowing: a count above Max / 1024 with K is refused.
  if (Value == 0 || Value > Max / Multiplier)
    return std::nullopt;
  return Value * Multiplier;
}

TSumOptions ParseSumOptions(const std::vector<std::string>& Args) {
  TSumOptions Options;
  bool OptionsEnded = false;
  for (std::size_t Index = 0; Index < Args.size(); ++Index) {
    const std::string& Arg = Args[Index];
    // "-" and the empty string are shorter than two characters and are taken as file names. After
    // "--", everything is.
    if (OptionsEnded || Arg.size() < 2 || Arg[0] != '-') {
      Options.Files.push_back(Arg);
      continue;
    }
    if (Arg == "--") {
      OptionsEnded = true;
      continue;
    }
    if (Arg[1] == '-') {
      const std::string_view Body = std::string_view(Arg).substr(2);
      const std::size_t Equals = Body.find('=');
      const std::string_view Name = Body.substr(0, Equals);
      // The whole argument is passed for the error message; the name alone is matched.
      const TLongOption& Option = FindLongOption(Name, Arg);
      std::string_view Value;
      if (Equals != std::string_view::npos) {
        if (Option.Value == TValue::None)
          throw ESumUsageError("option '--" + std::string(Option.Name) +
                               "' doesn't allow an argument");
        Value = Body.substr(Equals + 1);
        // A Required option given "=" with nothing after it is passed on with an empty value,
        // which its parser then refuses, as "--jobs=" is.
        if (Value.empty() && Option.Value == TValue::Optional)
          throw ESumUsageError("option '--" + std::string(Option.Name) +
                               "' given an empty argument");
      } else if (Option.Value == TValue::Required) {
        if (Index + 1 == Args.size())
          throw ESumUsageError("option '--" + std::string(Option.Name) + "' requires an argument");
        // The next argument is taken as the value even when it begins with '-'.
        Value = Args[++Index];
      }
      if (Apply(Options, Option.Id, Value))
        return Options;
      continue;
    }
    // Letters of a group are applied left to right: "-cw" sets check mode, then warn.
    for (std::size_t Letter = 1; Letter < Arg.size(); ++Letter) {
      const std::optional<TOptionId> Id = ShortOption(Arg[Letter]);
      if (!Id)
        throw ESumUsageError(std::string("invalid option -- '") + Arg[Letter] + "'");
      if (*Id != TOptionId::Jobs && *Id != TOptionId::Algorithm) {
        // The Apply result is ignored here: no short letter is help or version.
        Apply(Options, *Id, {});
        continue;
      }
      // -j and -a take the rest of their argument as the value, or else the next argument.
      if (Letter + 1 < Arg.size()) {
        // "-j4" takes "4"; "-bj4" sets binary, then four jobs.
        Apply(Options, *Id, std::string_view(Arg).substr(Letter + 1));
      } else {
        if (Index + 1 == Args.size())
          throw ESumUsageError(std::string("option requires an argument -- '") + Arg[Letter] + "'");
        Apply(Options, *Id, Args[++Index]);
      }
      // The value used up the rest of this argument, or the argument after it, so the group ends.
      break;
    }
  }
  // Combination errors are found only here, after every argument has been applied.
  CheckCombination(Options);
  return Options;
}

} // namespace md5b64
