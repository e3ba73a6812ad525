import { render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { getFeedbackAttachment, type FeedbackAttachmentData } from '../../api/feedback';
import { FeedbackAttachmentThumb } from './FeedbackAttachmentThumb';

vi.mock('../../api/feedback', () => ({ getFeedbackAttachment: vi.fn() }));

const PNG = { id: 'a1', mime: 'image/png', size: 10 };

beforeEach(() => vi.resetAllMocks());

describe('FeedbackAttachmentThumb', () => {
  it('shows the image from the answer, with the answer type winning', async () => {
    vi.mocked(getFeedbackAttachment).mockResolvedValue({
      attachment: { mime: 'image/jpeg', data_base64: 'QUJD' },
    });
    render(<FeedbackAttachmentThumb feedbackId="f1" attachment={PNG} />);
    expect(screen.getByRole('status', { name: '附件加载中' })).toHaveStyle({ width: '96px' });
    expect(await screen.findByAltText('附件 a1')).toHaveAttribute('src', 'data:image/jpeg;base64,QUJD');
    expect(getFeedbackAttachment).toHaveBeenCalledWith('f1', 'a1', expect.any(AbortSignal));
  });

  it('shows a failure with the start of its message as tooltip', async () => {
    vi.mocked(getFeedbackAttachment).mockRejectedValue(new Error('x'.repeat(80)));
    render(<FeedbackAttachmentThumb feedbackId="f1" attachment={PNG} size={48} />);
    expect(await screen.findByText('预览失败')).toHaveAttribute('title', 'x'.repeat(60));
  });

  it('drops an answer for an attachment it no longer shows', async () => {
    let answerFirst: (answer: FeedbackAttachmentData) => void = () => {};
    vi.mocked(getFeedbackAttachment)
      .mockReturnValueOnce(new Promise((resolve) => (answerFirst = resolve)))
      .mockResolvedValueOnce({ attachment: { mime: '', data_base64: 'TkVX' } });
    const { rerender } = render(<FeedbackAttachmentThumb feedbackId="f1" attachment={PNG} />);
    rerender(<FeedbackAttachmentThumb feedbackId="f1" attachment={{ ...PNG, id: 'a2' }} />);
    const img = await screen.findByAltText('附件 a2');
    answerFirst({ attachment: { mime: '', data_base64: 'T0xE' } });
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(img).toHaveAttribute('src', 'data:image/png;base64,TkVX');
  });

  it('asks nothing for an image without an id and says it cannot be previewed', async () => {
    render(<FeedbackAttachmentThumb feedbackId="f1" attachment={{ ...PNG, id: '' }} />);
    expect(await screen.findByText('无法预览')).toBeInTheDocument();
    expect(getFeedbackAttachment).not.toHaveBeenCalled();
  });

  it('shows nothing for a file that is not an image', () => {
    const { container } = render(
      <FeedbackAttachmentThumb feedbackId="f1" attachment={{ id: 'p', mime: 'application/pdf', size: 1 }} />,
    );
    expect(container).toBeEmptyDOMElement();
    expect(getFeedbackAttachment).not.toHaveBeenCalled();
  });
});
