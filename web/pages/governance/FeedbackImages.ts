// Screenshots chosen for a report: reading a file into a FeedbackImage and taking a choice of files.
import type { FeedbackImage } from '../../api/feedback';
import { FEEDBACK_MAX_IMAGES, TOO_MANY_IMAGES, imageProblem } from './FeedbackRules';

export function readImageFile(file: File): Promise<FeedbackImage> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => {
      const url = String(reader.result ?? '');
      const comma = url.indexOf(',');
      resolve({
        mime: file.type,
        data_base64: comma < 0 ? url : url.slice(comma + 1),
        size: file.size,
        preview: url,
      });
    };
    reader.onerror = () => reject(reader.error ?? new Error('图片读取失败'));
    reader.readAsDataURL(file);
  });
}

export interface TakenImages {
  images: FeedbackImage[];
  /** The form message this choice ends with; empty when it leaves the message alone. */
  message: string;
}

/**
 * Takes the chosen files in order while there is room beside the `waiting` images. The first file
 * refused stops the choice; the images read before it stay.
 */
export async function takeImages(
  files: readonly File[],
  waiting: number,
  read: (file: File) => Promise<FeedbackImage> = readImageFile,
): Promise<TakenImages> {
  const room = FEEDBACK_MAX_IMAGES - waiting;
  if (room <= 0) return { images: [], message: TOO_MANY_IMAGES };
  const images: FeedbackImage[] = [];
  for (const file of files.slice(0, room)) {
    const problem = imageProblem(file);
    if (problem) return { images, message: problem };
    try {
      images.push(await read(file));
    } catch {
      return { images, message: '图片读取失败，请换一张重试' };
    }
  }
  return { images, message: files.length > room ? TOO_MANY_IMAGES : '' };
}
