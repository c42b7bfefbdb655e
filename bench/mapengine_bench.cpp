// The mapping engine at scale: a model of 2,000 objects with 20 properties each, a C# class
// per object (one run per object, as a per-object strategy runs) and a DDL script for the
// whole model, against Jinja2 rendering the same model, exported to JSON, with equivalent
// templates. Both outputs must be byte-identical; the figures include template parsing.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "bench/file_text.h"
#include "bench/private_registry.h"
#include "bench/shop_model.h"
#include "components/mapengine/mapengine.h"
#include "platform/com/ansi_text.h"
#include "platform/com/bstr.h"
#include "platform/com/loader.h"

namespace {

using namespace velmora::bench;

constexpr int kRepeats = 3;

double ms_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main() {
    velmora::bench::PrivateRegistry registry(TABULON_LIBRARY);
    if (!registry.ok() || !registry.add(MAPENGINE_LIBRARY)) {
        std::fprintf(stderr, "could not register the components\n");
        return 1;
    }
    Fixture f = make_fixture();
    // Each repetition is a fresh engine, as each generation run creates one; the best of
    // kRepeats counts, on both sides, to damp the noise of a shared machine.
    double class_ms = 1e300, ddl_ms = 1e300, rerun_ms = 1e300;
    std::u16string classes;
    Bstr ddl;
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
        auto engine = velmora::com::create_instance<IModelMap>(velmora::mapengine::CLSID_ModelMap);
        // One per-object strategy: the driver's calls, "[*]" replaced before each run.
        const auto t0 = std::chrono::steady_clock::now();
        check(engine->SetMapRule(f.rule.get()), "SetMapRule");
        check(engine->SetTemplateText(text(kClassTemplate).get()), "SetTemplateText");
        check(engine->SetModel(f.model.get()), "SetModel");
        check(engine->SetEngineOption(0), "SetEngineOption");
        classes.clear();
        const std::u16string per_object(kClassTemplate);
        for (int i = 0; i < kObjects; ++i) {
            std::u16string t = per_object;
            const std::u16string name = u"SalesOrder" + velmora::com::from_utf8(std::to_string(i));
            t.replace(t.find(u"[*]"), 3, name);
            check(engine->SetTemplateText(text(t).get()), "SetTemplateText");
            check(engine->RunMapping(), "RunMapping");
            Bstr result;
            check(engine->GetResultText(result.out()), "GetResultText");
            classes += result.view();
        }
        class_ms = std::min(class_ms, ms_since(t0));

        // One whole-model strategy.
        const auto t1 = std::chrono::steady_clock::now();
        check(engine->SetMapRule(f.rule.get()), "SetMapRule");
        check(engine->SetTemplateText(text(kDdlTemplate).get()), "SetTemplateText");
        check(engine->SetModel(f.model.get()), "SetModel");
        check(engine->SetEngineOption(0), "SetEngineOption");
        check(engine->RunMapping(), "RunMapping");
        check(engine->GetResultText(ddl.out()), "GetResultText");
        ddl_ms = std::min(ddl_ms, ms_since(t1));

        // The same run again: the template parsed, the model read.
        const auto t2 = std::chrono::steady_clock::now();
        check(engine->RunMapping(), "RunMapping");
        rerun_ms = std::min(rerun_ms, ms_since(t2));
    }

    const std::filesystem::path dir = registry.dir();
    write(dir / "model.json", f.json);
    write(dir / "class.j2", kJinjaClass);
    write(dir / "ddl.j2", kJinjaDdl);
    // Debian's interpreter, which python3-jinja2 installs into, before any other on the path.
    const std::string python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    const std::string command = python + " " JINJA_PEER " " + (dir / "model.json").string() + " " + (dir / "class.j2").string() +
                                " " + (dir / "ddl.j2").string() + " " + dir.string() + " " + std::to_string(kRepeats);
    FILE* peer = popen(command.c_str(), "r");
    double jinja_class_ms = 0, jinja_ddl_ms = 0;
    if (!peer || std::fscanf(peer, "%lf %lf", &jinja_class_ms, &jinja_ddl_ms) != 2 || pclose(peer) != 0) {
        std::fprintf(stderr, "the Jinja2 peer failed (is python3-jinja2 installed?)\n");
        return 1;
    }
    const std::string ours_classes = velmora::com::to_utf8(classes), ours_ddl = velmora::com::to_utf8(ddl.view());
    const bool same = ours_classes == read(dir / "jinja-classes.txt") && ours_ddl == read(dir / "jinja-ddl.txt");
    if (!same) {
        write("/tmp/velmora-classes.txt", ours_classes);
        write("/tmp/velmora-ddl.txt", ours_ddl);
    }

    const double ours = class_ms + ddl_ms, theirs = jinja_class_ms + jinja_ddl_ms;
    const double mb = static_cast<double>(ours_classes.size() + ours_ddl.size()) / 1e6;
    std::printf("model: %d objects x %d properties; output %.1f MB; byte-identical to Jinja2: %s\n", kObjects, kProperties, mb,
                same ? "yes" : "NO (ours kept in /tmp/velmora-*.txt)");
    std::printf("class per object (%d runs): %8.1f ms   Jinja2 %8.1f ms   ratio %.1fx\n", kObjects, class_ms, jinja_class_ms,
                jinja_class_ms / class_ms);
    std::printf("DDL for the model (1 run):  %8.1f ms   Jinja2 %8.1f ms   ratio %.1fx\n", ddl_ms, jinja_ddl_ms, jinja_ddl_ms / ddl_ms);
    std::printf("DDL run again (model read, template parsed): %.1f ms\n", rerun_ms);
    std::printf("best of %d runs each; throughput: %.1f MB/s   Jinja2 %.1f MB/s   ratio %.1fx (goal >= 10x)\n", kRepeats, mb / ours * 1000, mb / theirs * 1000,
                theirs / ours);
    return same ? 0 : 2;
}
