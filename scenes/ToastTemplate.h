#pragma once

/// The "CanvasToast" template: a top layer with the object "Toast" holding the label
/// "TextToast". The layer and the toast carry the tag "Toast", so removing the tagged
/// objects removes the whole layer.
void registerToastTemplate();
