// typestow-icons: writes the desktop icons of the program from its own window icon, at build time:
// OUTDIR/<n>x<n>/typestow.png for 16, 32 and 48 pixels, and OUTDIR/scalable/typestow.svg.
#include "resources/pictures.h"
#include "resources/resource.h"

#include <QImage>
#include <QString>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The scalable icon: one square per pixel of the 32-pixel picture, runs of one colour merged, drawn
// with crisp edges so that it stays pixel art at any size.
std::string SvgOf(const std::vector<std::string>& xpm) {
    int width = 0, height = 0, colours = 0, chars = 0;
    // XPM header: width, height, colour count and characters per pixel. Colour lines follow the
    // header, then one string per pixel row.
    std::istringstream(xpm.at(0)) >> width >> height >> colours >> chars;
    std::map<char, std::string> palette;
    for (int i = 1; i <= colours; ++i) {
        const std::string& line = xpm.at(static_cast<size_t>(i));
        // Each colour line's key is its first character, and its value is what follows " c ".
        // "None" is stored as an empty string, which the drawing loop below skips, leaving the
        // pixel transparent.
        const size_t c = line.find(" c ");
        std::string value = line.substr(c + 3);
        palette[line[0]] = value == "None" ? std::string() : value;
    }
    // The width and height attributes are eight times the pixel size while the viewBox stays in
    // pixels, so one user unit is one pixel; a 32 by 32 picture becomes a 256 by 256 drawing.
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                      std::to_string(width * 8) + "\" height=\"" + std::to_string(height * 8) +
                      "\" viewBox=\"0 0 " + std::to_string(width) + " " + std::to_string(height) +
                      "\" shape-rendering=\"crispEdges\">\n";
    for (int y = 0; y < height; ++y) {
        const std::string& row = xpm.at(static_cast<size_t>(1 + colours + y));
        // Run-length pass: end advances while the character repeats, and one rect covers the whole
        // run. For the row "aab", this yields x 0 width 2, then x 2 width 1.
        for (int x = 0; x < width;) {
            const char c = row[static_cast<size_t>(x)];
            int end = x + 1;
            while (end < width && row[static_cast<size_t>(end)] == c) ++end;
            // operator[] adds an empty entry for a character missing from the palette, so such
            // pixels are drawn as transparent.
            if (!palette[c].empty())
                out += "  <rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
                       std::to_string(end - x) + "\" height=\"1\" fill=\"" + palette[c] + "\"/>\n";
            x = end;
        }
    }
    return out + "</svg>\n";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: typestow-icons OUTDIR\n", stderr);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    // QImage's XPM constructor takes an array of C strings; these pointers borrow the strings held
    // in xpm.
    const std::vector<std::string>& xpm = PictureXpm(IDI_MAINFRAME);
    std::vector<const char*> lines;
    for (const std::string& l : xpm) lines.push_back(l.c_str());
    const QImage icon(lines.data());
    if (icon.isNull()) {
        std::fputs("typestow-icons: the window icon does not read\n", stderr);
        return 1;
    }
    for (int size : {16, 32, 48}) {
        const std::filesystem::path folder = dir / (std::to_string(size) + "x" + std::to_string(size));
        std::filesystem::create_directories(folder);
        // At the icon's own width the image is kept pixel for pixel; the other sizes are
        // smooth-scaled, ignoring aspect ratio.
        const QImage scaled = size == icon.width()
                                  ? icon
                                  : icon.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Converted to ARGB32 so that the saved PNG keeps an alpha channel.
        if (!scaled.convertToFormat(QImage::Format_ARGB32)
                 .save(QString::fromStdString((folder / "typestow.png").string()), "PNG")) {
            std::fprintf(stderr, "typestow-icons: cannot write %s\n", folder.c_str());
            return 1;
        }
    }
    std::filesystem::create_directories(dir / "scalable");
    std::ofstream svg(dir / "scalable" / "typestow.svg");
    svg << SvgOf(xpm);
    // Exits 2 on bad usage, 1 on any failure to read or write, and 0 only if the SVG stream is
    // still good after writing.
    return svg ? 0 : 1;
}
