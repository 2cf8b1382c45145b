/*
 * Builds the services' setup by writing over defaults, layer by layer, so the layer applied last
 * wins. Each JSON document goes through ReadSettingsFile, which bounds and parses it, then through
 * ApplyAdSettings, which looks its keys up in a table of setters. The setters work through a
 * Reader, which checks type and range before anything is stored and words the message. The first
 * wrong setting ends the work with false and the reason in `error`.
 */
#include "app/services_config.hpp"

#include "engine/util/text_file.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <map>

namespace trailshot {

namespace {

constexpr double kMaxSeconds = 3600;
constexpr int kMaxFailures = 100000;
constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

// An unknown word returns false and leaves `out` as it was.
bool ParseChoice(std::string_view text, AdChoice& out) {
    if (text == "watch") out = AdChoice::Watch;
    else if (text == "close") out = AdChoice::Close;
    else if (text == "wait") out = AdChoice::Wait;
    else return false;
    return true;
}

// One setting being read. Each typed getter writes `out` only after its checks pass; otherwise
// Fail fills `error` and returns false, so a setter can return the result directly. The references
// must outlive the reader, which lives for one key.
struct Reader {
    const nlohmann::json& value;
    std::string key;
    std::string where;
    std::string& error;

    bool Fail(const std::string& what) {
        error = fmt::format("{}: \"{}\" {}", where, key, what);
        return false;
    }
    bool Bool(bool& out) {
        if (!value.is_boolean()) return Fail("must be true or false");
        out = value.get<bool>();
        return true;
    }
    bool Number(double& out, double lo, double hi) {
        if (!value.is_number()) return Fail("must be a number");
        const double v = value.get<double>();
        // Both bounds are allowed. Written as a negated "inside" test so that a NaN, which fails
        // every comparison, is refused too.
        if (!(v >= lo && v <= hi)) return Fail(fmt::format("must be from {} to {}", lo, hi));
        out = v;
        return true;
    }
    bool Int(int& out, int lo, int hi) {
        // 3.0 is refused here: the parser stores it as a floating-point number, not an integer.
        if (!value.is_number_integer()) return Fail("must be a whole number");
        // The range is checked at 64 bits before narrowing, so 3000000000 is refused instead of
        // wrapping into some valid int.
        const auto v = value.get<std::int64_t>();
        if (v < lo || v > hi) return Fail(fmt::format("must be from {} to {}", lo, hi));
        out = static_cast<int>(v);
        return true;
    }
    bool Text(std::string& out) {
        if (!value.is_string()) return Fail("must be a text");
        out = value.get<std::string>();
        return true;
    }
};

}  // namespace

// Keys are visited in sorted order, not file order, because nlohmann::json keeps its objects
// sorted: with both "ads" and "no_ads" present, "no_ads" is applied last and decides. Settings
// applied before a bad one stay in `setup`, so a caller must not use it after false.
bool ApplyAdSettings(const nlohmann::json& doc, const std::string& where, ServicesSetup& setup, std::string& error) {
    if (!doc.is_object()) {
        error = where + ": expected a JSON object of settings";
        return false;
    }
    LocalAdSettings& ads = setup.ads;
    using Apply = std::function<bool(Reader&)>;
    // The setters hold references to `setup` and its ads, so the table is built anew for each call
    // and must not outlive it.
    const std::map<std::string, Apply, std::less<>> keys = {
        {"ads", [&](Reader& r) {
             std::string v;
             if (!r.Text(v)) return false;
             if (v != "on" && v != "off") return r.Fail("must be \"on\" or \"off\"");
             setup.noAds = v == "off";
             return true;
         }},
        {"no_ads", [&](Reader& r) { return r.Bool(setup.noAds); }},
        {"ad_app_key", [&](Reader& r) { return r.Text(setup.appKey); }},
        {"ads_interval", [&](Reader& r) { return r.Int(setup.adsInterval, 0, 24 * 3600); }},
        {"resume_ads", [&](Reader& r) { return r.Bool(setup.resumeAds); }},
        {"spam_ads", [&](Reader& r) { return r.Bool(setup.spamAds); }},
        {"fill", [&](Reader& r) { return r.Number(ads.fill, 0, 1); }},
        {"load_seconds", [&](Reader& r) { return r.Number(ads.loadSeconds, 0, kMaxSeconds); }},
        {"interstitial_load_failures", [&](Reader& r) { return r.Int(ads.interstitialLoadFailures, 0, kMaxFailures); }},
        {"show_fails", [&](Reader& r) { return r.Bool(ads.showFails); }},
        {"banner_fails", [&](Reader& r) { return r.Bool(ads.bannerFails); }},
        {"choice", [&](Reader& r) {
             std::string v;
             if (!r.Text(v)) return false;
             // Fail returns false, so an unknown word both sets the message and makes the setter
             // fail.
             return ParseChoice(v, ads.choice) || r.Fail("must be \"watch\", \"close\" or \"wait\"");
         }},
        {"interstitial_seconds", [&](Reader& r) { return r.Number(ads.interstitialSeconds, 0, kMaxSeconds); }},
        {"rewarded_seconds", [&](Reader& r) { return r.Number(ads.rewardedSeconds, 0, kMaxSeconds); }},
        {"close_after_seconds", [&](Reader& r) { return r.Number(ads.closeAfterSeconds, 0, kMaxSeconds); }},
        {"revenue", [&](Reader& r) { return r.Number(ads.revenue, 0, 1000); }},
        {"service_answer_seconds", [&](Reader& r) { return r.Number(setup.serviceAnswerSeconds, 0, 60); }},
        {"analytics_unavailable", [&](Reader& r) { return r.Bool(setup.analyticsUnavailable); }},
        {"online", [&](Reader& r) {
             // Read into a local first: `setup.online` is assigned only once the value has proved
             // to be a boolean.
             bool v = true;
             if (!r.Bool(v)) return false;
             setup.online = v;
             return true;
         }},
        {"review_fails", [&](Reader& r) { return r.Bool(setup.reviewFails); }},
    };
    for (const auto& [key, value] : doc.items()) {
        auto it = keys.find(key);
        if (it == keys.end()) {
            error = fmt::format("{}: unknown setting \"{}\"", where, key);
            return false;
        }
        Reader reader{value, key, where, error};
        if (!it->second(reader)) return false;
    }
    return true;
}

namespace {

// The size is checked before the file is read, so an oversized one is never loaded: 65536 bytes
// pass, 65537 do not.
bool ReadSettingsFile(const std::filesystem::path& path, nlohmann::json& out, std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = path.string() + ": cannot be read";
        return false;
    }
    if (size > kMaxSettingsBytes) {
        error = fmt::format("{}: larger than {} bytes", path.string(), kMaxSettingsBytes);
        return false;
    }
    std::string readError;
    const auto text = engine::ReadTextFile(path, &readError);
    if (!text) {
        error = readError;
        return false;
    }
    // With exceptions off, a syntax error comes back as a discarded value, which the next check
    // turns into a message.
    out = nlohmann::json::parse(*text, nullptr, false);
    if (out.is_discarded()) {
        error = path.string() + ": not valid JSON";
        return false;
    }
    return true;
}

}  // namespace

bool MakeServicesSetup(const RunOptions& options, const engine::Resources& resources, bool headless,
                       ServicesSetup& setup, std::string& error) {
    // Starts from defaults, so nothing the caller left in `setup` survives.
    setup = ServicesSetup{};
    // Nobody clicks in a headless run: the player watches every ad to its end.
    setup.ads.choice = headless ? AdChoice::Watch : AdChoice::Wait;
    setup.desktopNotifications = !headless;
    setup.dataDir = options.dataDir.value_or(std::filesystem::path{});

    std::string findError;
    // When no shipped file is found this layer is skipped; one that is found must be readable and
    // valid.
    if (auto shipped = resources.Find("services", ".json", &findError)) {
        nlohmann::json doc;
        if (!ReadSettingsFile(*shipped, doc, error) || !ApplyAdSettings(doc, shipped->string(), setup, error)) return false;
    }
    if (options.adSettings) {
        nlohmann::json doc;
        if (!ReadSettingsFile(*options.adSettings, doc, error) ||
            !ApplyAdSettings(doc, "--ad-settings " + options.adSettings->string(), setup, error))
            return false;
    }
    // Only options that were given override the files. A "fill" of 0.5 in the shipped file and 0.8
    // in the settings file ends as 1 with --ad-fill 1.
    if (options.ads) setup.noAds = *options.ads == "off";
    if (options.adFill) setup.ads.fill = *options.adFill;
    if (options.adChoice) ParseChoice(*options.adChoice, setup.ads.choice);
    if (options.adLoadFailures) setup.ads.interstitialLoadFailures = *options.adLoadFailures;
    if (options.remoteConfig) setup.remoteConfig = *options.remoteConfig;
    return true;
}

}  // namespace trailshot
