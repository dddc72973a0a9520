// A small picture for a test's files: the bytes of a PNG image of side by side pixels in one
// colour.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

inline QByteArray png_bytes(int side, Qt::GlobalColor colour)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
