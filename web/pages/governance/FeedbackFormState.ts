// The report being written: content, category, waiting screenshots, the form message and sending.
import { useState } from 'react';
import { useSingleFlight } from '../../frame/useSingleFlight';
import { submitFeedback, type FeedbackImage } from '../../api/feedback';
import { takeImages } from './FeedbackImages';
import { describeFeedbackError, validateFeedback } from './FeedbackRules';

const FIRST_CATEGORY = 'bug';

export function useFeedbackForm(onSubmitted: () => Promise<unknown>) {
  const [content, setContent] = useState('');
  const [category, setCategory] = useState(FIRST_CATEGORY);
  const [images, setImages] = useState<FeedbackImage[]>([]);
  const [formMsg, setFormMsg] = useState('');

  const addFiles = async (files: File[]) => {
    const taken = await takeImages(files, images.length);
    if (taken.images.length) setImages((waiting) => [...waiting, ...taken.images]);
    if (taken.message) setFormMsg(taken.message);
  };

  const removeImage = (index: number) => setImages((waiting) => waiting.filter((_, i) => i !== index));

  const submit = useSingleFlight(async () => {
    const problem = validateFeedback(content, images);
    if (problem) {
      setFormMsg(problem);
      return;
    }
    setFormMsg('');
    try {
      await submitFeedback({
        content,
        category,
        images: images.map(({ mime, data_base64 }) => ({ mime, data_base64 })),
      });
      setContent('');
      setCategory(FIRST_CATEGORY);
      setImages([]);
      void onSubmitted();
    } catch (error) {
      setFormMsg(describeFeedbackError(error));
    }
  });

  return {
    content,
    setContent,
    category,
    setCategory,
    images,
    addFiles,
    removeImage,
    formMsg,
    submit: submit.run,
    sending: submit.busy,
  };
}

export type FeedbackFormState = ReturnType<typeof useFeedbackForm>;
