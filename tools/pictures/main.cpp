// Writes the game's pictures: the portraits with their thumbnails and the
// engineering drawing shown when no picture was chosen.
//
//   picture_generator --out DIR [--portraits N]
//
// Files: DIR/resources/Portraits/Pictures/N.png (1024 x 1024),
//        DIR/resources/Portraits/Thumbnails/N.png (256 x 256),
//        DIR/resources/Engineering/Pictures/0.png (1024 x 1024).
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "blueprint.h"
#include "png_writer.h"
#include "portrait_painter.h"
#include "style.h"

namespace {

// Side of the square thumbnails; from a 1024-pixel picture, each thumbnail pixel averages a 4 x 4
// block.
constexpr int kThumbnailSize = 256;

struct Options {
    std::filesystem::path out;
    int portraits = -1;  // all designs
};

// Each flag consumes the argument after it, and a repeated flag overrides the earlier value. A
// flag in last place has no value and falls through to the error branch. Problems are thrown, so
// main reports them in one place.
Options ParseArguments(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if ((arg == "--out" || arg == "--portraits") && i + 1 < argc) {
            std::string value = argv[++i];
            if (arg == "--out") {
                options.out = value;
            } else {
                try {
                    options.portraits = std::stoi(value);
                } catch (const std::exception&) {
                    throw std::runtime_error("--portraits expects a number, got '" + value + "'");
                }
            }
        } else {
            throw std::runtime_error("unknown or incomplete argument '" + arg + "'");
        }
    }
    if (options.out.empty()) {
        throw std::runtime_error("missing --out DIR");
    }
    return options;
}

// Runs the jobs on a pool of threads and returns once they have finished. A job that throws a
// std::exception does not stop the others; the messages are gathered and thrown as one error at
// the end. The list must not be empty, since the worker count is clamped between 1 and its size;
// the lower bound also covers hardware_concurrency returning 0.
void RunInParallel(const std::vector<std::function<void()>>& jobs) {
    std::atomic<size_t> next{0};
    std::mutex errorMutex;
    std::vector<std::string> errors;
    unsigned workers =
        std::clamp(std::thread::hardware_concurrency(), 1u, static_cast<unsigned>(jobs.size()));
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w) {
        threads.emplace_back([&] {
            // The atomic increment hands each index to exactly one worker, so a thread that
            // finishes early simply takes the next job.
            for (size_t i = next++; i < jobs.size(); i = next++) {
                // An exception leaving a thread's function would terminate the program, so it is
                // turned into a message here.
                try {
                    jobs[i]();
                } catch (const std::exception& e) {
                    std::lock_guard<std::mutex> lock(errorMutex);
                    errors.push_back(e.what());
                }
            }
        });
    }
    // Joining comes before errors is read without the lock, and before the locals the threads use
    // by reference go away.
    for (std::thread& t : threads) t.join();
    if (!errors.empty()) {
        std::string all;
        for (const std::string& e : errors) all += (all.empty() ? "" : "; ") + e;
        throw std::runtime_error(all);
    }
}

}  // namespace

int main(int argc, char** argv) {
    try {
        Options options = ParseArguments(argc, argv);
        const auto& designs = pictures::PortraitDesigns();
        // A negative count means the whole set, while 0 paints no portraits but still writes the
        // engineering drawing.
        int count = options.portraits < 0 ? static_cast<int>(designs.size()) : options.portraits;
        if (count > static_cast<int>(designs.size())) {
            throw std::runtime_error("--portraits " + std::to_string(count) +
                                     " asks for more than the " + std::to_string(designs.size()) +
                                     " designed portraits");
        }
        std::filesystem::path resources = options.out / "resources";
        std::filesystem::path pictureDir = resources / "Portraits" / "Pictures";
        std::filesystem::path thumbDir = resources / "Portraits" / "Thumbnails";
        std::filesystem::path engineeringDir = resources / "Engineering" / "Pictures";
        // The directories are made before the workers start, so the jobs can open their files
        // straight away. Existing directories are accepted.
        for (const auto& dir : {pictureDir, thumbDir, engineeringDir}) {
            std::filesystem::create_directories(dir);
        }
        // Brush-painted portraits take longest: start them first so the workers finish together.
        std::vector<int> order;
        // Pass 0 collects the brush styles and pass 1 the rest, each in index order. For the full
        // set of 13 this gives 0, 10, 11, 12, then 1 to 9.
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; i < count; ++i) {
                pictures::Style s = designs[static_cast<size_t>(i)].style;
                bool brush = s == pictures::Style::Impasto || s == pictures::Style::Chiaroscuro ||
                             s == pictures::Style::Pastel;
                if (brush == (pass == 0)) order.push_back(i);
            }
        }
        std::vector<std::function<void()>> jobs;
        for (int i : order) {
            // i is captured by value because it changes with each turn of the loop. The other
            // captures are references, which stay valid because RunInParallel joins its threads
            // before main leaves this scope.
            jobs.emplace_back([&, i] {
                const pictures::PortraitDesign& design = designs[static_cast<size_t>(i)];
                pictures::Image picture =
                    pictures::Stylise(design, pictures::PaintReference(design));
                // The file is named after the design index, not the position in order, so
                // reordering the work leaves the names unchanged.
                std::string name = std::to_string(i) + ".png";
                pictures::WritePng(picture, (pictureDir / name).string());
                pictures::WritePng(picture.Downscaled(kThumbnailSize, kThumbnailSize),
                                   (thumbDir / name).string());
            });
        }
        // This job is added whatever the count, which also keeps the list passed to RunInParallel
        // from being empty.
        jobs.emplace_back([&] {
            pictures::WritePng(pictures::PaintBlueprint(), (engineeringDir / "0.png").string());
        });
        RunInParallel(jobs);
        return EXIT_SUCCESS;
    } catch (const std::exception& e) {
        std::cerr << "picture_generator: " << e.what() << '\n';
        return EXIT_FAILURE;
    }
}
