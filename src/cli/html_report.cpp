/*
 * Builds the check report as one HTML page with its style and script inside. Each record becomes a
 * finished table row in piece(), put() stores the rows, and end() writes the page, because the
 * summary and the filter lists stand above the rows and need the totals. The rows carry their sort
 * and filter values in data attributes, which the script in the page reads. Attribute names,
 * element ids and class names are thus shared between the C++ code, the style and the script, and
 * have to change together.
 */
#include <string>
#include <vector>

#include "bitmap/text/text_format.hpp"
#include "cli/report_writer.hpp"
#include "cli/thumbnail.hpp"
#include "cli/xml_text.hpp"
#include "reports/finding_catalogue.hpp"
#include "texts/report_texts.hpp"

namespace pelscan::cli {

namespace {

using messages::ReportPageTexts;

// The classes error, warning and info come from the severities in findings_cell, and v0 to v2 from
// verdict_rank. The chequered background of a thumbnail cell shows through transparent parts of
// the picture. In this literal and the script's, a closing parenthesis followed by a double quote
// would end the string.
constexpr std::string_view kStyle = R"(<style>
body{font-family:sans-serif;margin:1em;color:#222}
h1{font-size:1.4em}
table{border-collapse:collapse}
td,th{border:1px solid #ccc;padding:3px 6px;vertical-align:top;text-align:left}
th[data-key]{cursor:pointer;background:#eef}
#summary td:last-child{text-align:right}
#controls{margin:1em 0}
#controls>*{margin-right:.5em}
td.thumb{width:64px;height:64px;background:repeating-conic-gradient(#ddd 0 25%,#fff 0 50%) 0 0/16px 16px}
ul{margin:0;padding-left:1.2em}
li.error{color:#b00}
li.warning{color:#960}
li.info{color:#555}
.v0{color:#070}.v1{color:#960}.v2{color:#b00}
tr[hidden]{display:none}
</style>
)";

// Filters compare whole words by putting spaces round the chosen value, and an empty choice
// matches all rows. The first click on a heading sorts upwards and the next one reverses it; two
// values that are both numbers compare as numbers, so a count of 9 comes before 10. Appending a
// row that is already in the table moves it. The part after # in the address can preset the
// filters, as in #severity=error, and apply() runs once at the end to put that into effect.
constexpr std::string_view kScript = R"(<script>
(function(){
const body=document.querySelector('#rows tbody');
const sev=document.getElementById('severity'),code=document.getElementById('code'),
  search=document.getElementById('search');
function apply(){
  const s=sev.value,c=code.value,q=search.value.toLowerCase();
  for(const r of body.rows){
    r.hidden=!((!s||r.dataset.severities.includes(' '+s+' '))&&
      (!c||r.dataset.codes.includes(' '+c+' '))&&(!q||r.textContent.toLowerCase().includes(q)));
  }
}
for(const th of document.querySelectorAll('#rows th[data-key]')){
  th.addEventListener('click',()=>{
    const k=th.dataset.key,dir=th.dataset.dir==='1'?-1:1;
    th.dataset.dir=dir===1?'1':'-1';
    const rows=[...body.rows];
    rows.sort((a,b)=>{
      const x=a.dataset[k],y=b.dataset[k],nx=Number(x),ny=Number(y);
      return dir*(x!==''&&y!==''&&!isNaN(nx)&&!isNaN(ny)?nx-ny:x.localeCompare(y));
    });
    for(const r of rows)body.appendChild(r);
  });
}
for(const e of [sev,code,search])e.addEventListener('input',apply);
const start=new URLSearchParams(location.hash.slice(1));
if(start.has('severity'))sev.value=start.get('severity');
if(start.has('code'))code.value=start.get('code');
if(start.has('search'))search.value=start.get('search');
apply();
})();
</script>
)";

// A severity other than error or warning gets the word for info.
std::string_view severity_word(const ReportPageTexts& t, const std::string& severity) {
    if (severity == "error") return t.error;
    if (severity == "warning") return t.warning;
    return t.info;
}

// 0 valid, 1 well-formed with a warning, 2 not well-formed: the order the column sorts in.
int verdict_rank(const CheckRecord& record) {
    // valid is tested first, so a valid record ranks 0 whatever well_formed says.
    return record.valid ? 0 : record.well_formed ? 1 : 2;
}

std::string_view verdict_word(const ReportPageTexts& t, int rank) {
    return rank == 0 ? t.valid : rank == 1 ? t.well_formed_only : t.not_well_formed;
}

// The Japanese message is looked up in the catalogue by code. A code the catalogue does not have
// falls back to the message stored in the record, as does any other language.
std::string message_in(const ReportPageTexts& t, const RecordFinding& finding) {
    if (t.lang == "ja") {
        for (const FindingKind& kind : finding_catalogue()) {
            if (kind.name == finding.code) return std::string(kind.japanese);
        }
    }
    return finding.message;
}

std::string findings_cell(const ReportPageTexts& t, const CheckRecord& record) {
    if (record.findings.empty()) return xml_text(t.no_findings);
    std::string list = "<ul>";
    for (const RecordFinding& f : record.findings) {
        list +=
            "<li class=\"" + xml_text(f.severity) + "\">" + xml_text(severity_word(t, f.severity));
        // The offset is optional: a finding at byte 54 shows @54 after its severity, and one
        // without an offset shows nothing there.
        if (f.offset) list += " @" + decimal_text(*f.offset);
        list += " <code>" + xml_text(f.code) + "</code> " + xml_text(message_in(t, f)) + "</li>";
    }
    return list + "</ul>";
}

class HtmlWriter : public ReportWriter {
  public:
    HtmlWriter(Language language, bool thumbnails)
        : texts_(language == Language::english ? messages::kReportPageEnglish
                                               : messages::kReportPageJapanese),
          thumbnails_(thumbnails) {}

    std::string piece(const CheckRecord& record) const override;
    // The page needs its totals first: the rows wait for the end.
    void put(const std::string& piece, std::ostream&) override { rows_.push_back(piece); }
    void end(const ReportTotals& totals, std::ostream& out) override;

  private:
    std::string summary(const ReportTotals& totals) const;
    std::string controls(const ReportTotals& totals) const;

    // A reference to one of the two message tables, not a copy, so the table must outlive the
    // writer.
    const ReportPageTexts& texts_;
    bool thumbnails_;
    // Finished rows in the order put() received them. They stay in memory until end(), embedded
    // thumbnails included, so memory grows with the number of files.
    std::vector<std::string> rows_;
};

std::string HtmlWriter::piece(const CheckRecord& record) const {
    const ReportPageTexts& t = texts_;
    // Both lists start with a space and end each word with one, the form the script searches. Two
    // errors and a warning give " error warning ", and a record without findings leaves a single
    // space. The spaces in the find calls keep a code from being taken as present because it is
    // part of a longer one.
    std::string severities = " ";
    std::string codes = " ";
    for (const RecordFinding& f : record.findings) {
        if (severities.find(" " + f.severity + " ") == std::string::npos)
            severities += f.severity + " ";
        if (codes.find(" " + f.code + " ") == std::string::npos) codes += f.code + " ";
    }
    const std::string format =
        record.version.empty() ? record.name : record.name + ", " + record.version;
    const int rank = verdict_rank(record);
    // The verdict goes in as its rank, not as the translated word, so its column sorts by severity
    // in either language.
    std::string row = "<tr data-severities=\"" + severities + "\" data-codes=\"" + xml_text(codes) +
                      "\" data-file=\"" + xml_text(record.file) + "\" data-format=\"" +
                      xml_text(format) + "\" data-verdict=\"" + decimal_text(rank) +
                      "\" data-count=\"" +
                      decimal_text(static_cast<std::int64_t>(record.findings.size())) + "\">";
    const std::string picture = thumbnails_ ? thumbnail_data_uri(record.file) : std::string();
    // The cell is written even without a picture, to keep the columns under their headings.
    row += "<td class=\"thumb\">";
    if (!picture.empty()) row += "<img alt=\"\" src=\"" + picture + "\">";
    row += "</td><td>" + xml_text(record.file) + "</td><td>" + xml_text(format);
    if (!record.puid.empty()) row += " <small>(" + xml_text(record.puid) + ")</small>";
    row += "</td><td class=\"v" + decimal_text(rank) + "\">" + xml_text(verdict_word(t, rank)) +
           "</td><td>" + findings_cell(t, record) + "</td></tr>\n";
    return row;
}

std::string HtmlWriter::summary(const ReportTotals& totals) const {
    const ReportPageTexts& t = texts_;
    // The counts nest: well_formed must include the valid files. With 10 files, 8 well-formed and
    // 5 valid, 3 have warnings and 2 are broken, and 5 + 3 + 2 gives 10 again.
    const std::int64_t broken = totals.files - totals.well_formed;
    const std::int64_t warned = totals.well_formed - totals.valid;
    std::string text = "<table id=\"summary\">";
    const std::pair<std::string_view, std::int64_t> lines[] = {{t.files, totals.files},
                                                               {t.valid, totals.valid},
                                                               {t.well_formed_only, warned},
                                                               {t.not_well_formed, broken}};
    for (const auto& [label, count] : lines) {
        text += "<tr><th>" + xml_text(label) + "</th><td>" + decimal_text(count) + "</td></tr>";
    }
    // What report left out, only when there is any: a full report stays as check writes it.
    const std::pair<std::string_view, std::int64_t> unread[] = {
        {t.unread_lines, totals.unread_lines}, {t.unread_inputs, totals.unread_inputs}};
    for (const auto& [label, count] : unread) {
        if (count == 0) continue;
        text += "<tr class=\"unread\"><th>" + xml_text(label) + "</th><td>" + decimal_text(count) +
                "</td></tr>";
    }
    text += "</table>\n<h2>" + xml_text(t.codes) + "</h2>\n<table id=\"codes\"><tr><th>" +
            xml_text(t.code) + "</th><th>" + xml_text(t.count) + "</th></tr>";
    for (const auto& [code, count] : totals.codes) {
        text += "<tr><td><code>" + xml_text(code) + "</code></td><td>" + decimal_text(count) +
                "</td></tr>";
    }
    return text + "</table>\n";
}

std::string HtmlWriter::controls(const ReportTotals& totals) const {
    const ReportPageTexts& t = texts_;
    std::string text = "<div id=\"controls\"><select id=\"severity\"><option value=\"\">" +
                       xml_text(t.all_severities) + "</option>";
    for (const std::string_view severity : {"error", "warning", "info"}) {
        // The value stays the English word found in data-severities; just the label is translated.
        text += "<option value=\"" + std::string(severity) + "\">" +
                xml_text(severity_word(t, std::string(severity))) + "</option>";
    }
    text +=
        "</select><select id=\"code\"><option value=\"\">" + xml_text(t.all_codes) + "</option>";
    for (const auto& entry : totals.codes) {
        // An option without a value attribute uses its text as the value, so the script compares
        // the code itself.
        text += "<option>" + xml_text(entry.first) + "</option>";
    }
    return text + "</select><input id=\"search\" type=\"search\" placeholder=\"" +
           xml_text(t.search) + "\" aria-label=\"" + xml_text(t.search) + "\"></div>\n";
}

// The data-key names here must match the data attributes written by piece(). The picture column
// has none and so cannot be sorted. The script comes after the table because it looks up the
// controls and the table body as soon as it runs.
void HtmlWriter::end(const ReportTotals& totals, std::ostream& out) {
    const ReportPageTexts& t = texts_;
    out << "<!DOCTYPE html>\n<html lang=\"" << t.lang << "\">\n<head>\n<meta charset=\"utf-8\">\n"
        << "<title>" << xml_text(t.title) << "</title>\n"
        << kStyle << "</head>\n<body>\n<h1>" << xml_text(t.title) << "</h1>\n"
        << summary(totals) << controls(totals) << "<table id=\"rows\"><thead><tr><th>"
        << xml_text(t.picture) << "</th><th data-key=\"file\">" << xml_text(t.file)
        << "</th><th data-key=\"format\">" << xml_text(t.format) << "</th><th data-key=\"verdict\">"
        << xml_text(t.verdict) << "</th><th data-key=\"count\">" << xml_text(t.findings)
        << "</th></tr></thead>\n<tbody>\n";
    for (const std::string& row : rows_) out << row;
    out << "</tbody></table>\n" << kScript << "</body>\n</html>\n";
}

}  // namespace

std::unique_ptr<ReportWriter> make_html_writer(Language language, bool thumbnails) {
    return std::make_unique<HtmlWriter>(language, thumbnails);
}

}  // namespace pelscan::cli
