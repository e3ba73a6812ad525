import { describe, expect, it } from 'vitest';
import type { FeedbackImage } from '../../api/feedback';
import { takeImages } from './FeedbackImages';
import { FeedbackApiError } from '../../api/feedbackRequest';
import {
  describeFeedbackError,
  formatFileSize,
  getCategoryLabel,
  getStatusLabel,
  validateFeedback,
} from './FeedbackRules';

const image = (mime = 'image/png', size = 10): FeedbackImage => ({
  mime,
  size,
  data_base64: 'AA',
  preview: '',
});

describe('validateFeedback', () => {
  it.each([
    ['blanks only', ' \n\t ', [], '请填写反馈内容'],
    ['2001 characters', 'a'.repeat(2001), [], '内容不能超过 2000 字'],
    ['2000 characters once trimmed', ` ${'a'.repeat(2000)} `, [image()], ''],
    ['four images', '好', [image(), image(), image(), image()], '最多上传 3 张图片'],
    ['a BMP after a PNG', '好', [image(), image('image/bmp')], '仅支持 png / jpeg / webp / gif 图片'],
    ['2097153 bytes', '好', [image('image/png', 2097153)], '单张图片不能超过 2MB'],
    ['2097152 bytes', '好', [image('image/gif', 2097152)], ''],
  ])('%s', (_case, content, images, problem) => {
    expect(validateFeedback(content, images)).toBe(problem);
  });
});

describe('labels and sizes', () => {
  it.each([
    [{ status: 'pending' }, '待处理'],
    [{ status: 'replied', status_label: '已解决' }, '已解决'],
    [{ status: 'closed' }, 'closed'],
    [{ status: '' }, '未知'],
  ])('status %j reads %j', (feedback, label) => {
    expect(getStatusLabel(feedback)).toBe(label);
  });

  it.each([
    ['suggestion', '建议'],
    ['ux', 'ux'],
    ['', '未分类'],
  ])('category %j reads %j', (category, label) => {
    expect(getCategoryLabel(category)).toBe(label);
  });

  it.each([
    [800, '800B'],
    [1023, '1023B'],
    [1536, '2KB'],
    [1572864, '1.5MB'],
  ])('%i bytes read %s', (bytes, text) => {
    expect(formatFileSize(bytes)).toBe(text);
  });
});

describe('describeFeedbackError', () => {
  it.each([
    [new FeedbackApiError('token expired', 401), '会话已失效，请重新登录后再试。'],
    [new FeedbackApiError('内容违规', 200), '内容违规'],
    [new TypeError('Failed to fetch'), 'Failed to fetch'],
    [new Error(''), '网络请求失败，请稍后重试'],
    ['gone', '网络请求失败，请稍后重试'],
  ])('%o reads %j', (error, text) => {
    expect(describeFeedbackError(error)).toBe(text);
  });
});

describe('takeImages', () => {
  const file = (name: string, type = 'image/png', bytes = 4) =>
    new File([new Uint8Array(bytes)], name, { type });
  const read = async (f: File) => image(f.type, f.size);

  it.each([
    ['five valid files with room for three', 0, ['a', 'b', 'c', 'd', 'e'], 3, '最多上传 3 张图片'],
    ['one more when three wait', 3, ['a'], 0, '最多上传 3 张图片'],
    ['two with room for one', 2, ['a', 'b'], 1, '最多上传 3 张图片'],
    ['two with room for two', 1, ['a', 'b'], 2, ''],
  ])('%s', async (_case, waiting, names, taken, message) => {
    const answer = await takeImages(
      names.map((n) => file(n)),
      waiting,
      read,
    );
    expect(answer.images).toHaveLength(taken);
    expect(answer.message).toBe(message);
  });

  it.each([
    ['a BMP', file('b.bmp', 'image/bmp'), '仅支持 png / jpeg / webp / gif 图片'],
    ['a 2097153-byte PNG', file('big.png', 'image/png', 2097153), '单张图片不能超过 2MB'],
  ])('stops at %s and keeps the image before it', async (_case, bad, message) => {
    const answer = await takeImages([file('ok.png'), bad, file('later.png')], 0, read);
    expect(answer).toEqual({ images: [image('image/png', 4)], message });
  });

  it('stops at a failed read', async () => {
    const failing = async () => Promise.reject(new Error('boom'));
    await expect(takeImages([file('a.png')], 0, failing)).resolves.toEqual({
      images: [],
      message: '图片读取失败，请换一张重试',
    });
  });

  it('reads a real file into its Base64 data and preview', async () => {
    const answer = await takeImages([new File(['hi'], 'a.png', { type: 'image/png' })], 0);
    expect(answer.images).toEqual([
      { mime: 'image/png', size: 2, data_base64: 'aGk=', preview: 'data:image/png;base64,aGk=' },
    ]);
  });
});
