// The key under which a task is frozen, archived and matched against standard paths.

// All white space (\s covers the no-break space, the ideographic space and the byte-order mark),
// full-width and ASCII punctuation, brackets and quotation marks.
const IGNORED = /[\s，。！？；：、（）《》【】“”‘’()[\],.!?;:'"]/g;

export const TASK_KEY_LENGTH = 24;

export function normalizeTaskKey(text: string): string {
  return text.replace(IGNORED, '').slice(0, TASK_KEY_LENGTH);
}
