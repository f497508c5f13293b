#pragma once

#include "data/models/json_reader.h"

#include <QList>
#include <QString>
#include <optional>

// One news article.
struct NewsModel {
    QString newsUrl;
    // Empty when the article has no picture.
    QString imageUrl;
    QString title;
    // As the backend writes it: "Tue, 5 Mar 2024 14:30:00 -0500".
    QString date;

    static std::optional<NewsModel> fromJson(const JsonNode &json);
    bool operator==(const NewsModel &) const = default;
};

// The answer of "news".
struct NewsResponse {
    QList<NewsModel> data;
    // Set on the fallback record: the request failed or its answer could not be read.
    bool failed = false;
    // The fallback of a request that got no answer from the backend (a gateway's error page counts).
    bool transportFailure = false;

    static std::optional<NewsResponse> fromJson(const JsonNode &json);
};
