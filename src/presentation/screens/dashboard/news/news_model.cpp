/*
 * Turns JSON into a news article and the news answer, keeping only the fields the grid shows; when
 * r.ok() is false afterwards, the result is nullopt.
 */
#include "presentation/screens/dashboard/news/news_model.h"

std::optional<NewsModel> NewsModel::fromJson(const JsonNode &json)
{
    JsonReader r(json);
    NewsModel m;
    m.newsUrl = r.text("news_url");
    m.imageUrl = r.optText("image_url", QString());
    m.title = r.text("title");
    m.date = r.text("date");
    // These three are read for the check only and are not stored.
    r.requireText("source_name");
    r.requireTextList("topics");
    r.requireText("sentiment");
    r.optText("text");
    r.optText("type");
    if (!r.ok())
        return std::nullopt;
    return m;
}

std::optional<NewsResponse> NewsResponse::fromJson(const JsonNode &json)
{
    JsonReader r(json);
    NewsResponse m;
    m.data = r.list<NewsModel>("data");
    r.requireInteger("total_pages");
    if (!r.ok())
        return std::nullopt;
    return m;
}
