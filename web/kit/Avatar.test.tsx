import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { Avatar, getMoodLabel } from './Avatar';
import { Icons } from './Icons';

describe('Avatar', () => {
  it.each([
    [{}, 88, '澄枢顾问 · 待命', 'av2 av2-mood-idle', '澄枢顾问'],
    [{ mood: 'thinking', size: 10, label: '' }, 24, 'AI 数字人顾问 · 思考中', 'av2 av2-mood-thinking', null],
    [{ mood: 'dancing', size: 44.6, label: '小澄' }, 45, '小澄 · 待命', 'av2 av2-mood-dancing', '小澄'],
  ])('%j', (props, width, accessibleName, className, label) => {
    render(<Avatar {...props} />);
    const avatar = screen.getByTestId('avatar-2d');
    expect(avatar).toHaveAttribute('role', 'img');
    expect(avatar).toHaveAccessibleName(accessibleName);
    expect(avatar).toHaveClass(className, { exact: true });
    expect(avatar.style.width).toBe(`${width}px`);
    expect(avatar.querySelector('svg')).toHaveAttribute('width', String(width));
    expect(avatar.querySelector('.av2-label')?.textContent ?? null).toBe(label);
  });

  it('labels the four moods and nothing else', () => {
    expect(['idle', 'listening', 'thinking', 'speaking', 'toString', ''].map(getMoodLabel)).toEqual([
      '待命',
      '聆听中',
      '思考中',
      '回答中',
      '待命',
      '待命',
    ]);
  });
});

describe('Icons', () => {
  it('has the 28 icons, in table order', () => {
    expect(Object.keys(Icons)).toEqual([
      'Logo',
      'Chat',
      'Doc',
      'Layers',
      'List',
      'Play',
      'Check',
      'Flow',
      'Book',
      'Target',
      'Search',
      'Building',
      'Phone',
      'Lock',
      'Arrow',
      'ChevronDown',
      'Send',
      'Mic',
      'Stop',
      'X',
      'Logout',
      'Bot',
      'Refresh',
      'Upload',
      'Clock',
      'Alert',
      'Info',
      'Spark',
    ]);
  });

  it('draws in the line style by default and lets the caller override it', () => {
    const { container } = render(
      <>
        <Icons.Send />
        <Icons.Mic size={15} className="x" strokeWidth={2.4} />
        <Icons.Logo />
      </>,
    );
    const [send, mic, logo] = container.querySelectorAll('svg');
    for (const [name, value] of Object.entries({
      width: '20',
      height: '20',
      viewBox: '0 0 24 24',
      fill: 'none',
      stroke: 'currentColor',
      'stroke-width': '1.8',
      'stroke-linecap': 'round',
      'stroke-linejoin': 'round',
    })) {
      expect(send).toHaveAttribute(name, value);
    }
    expect(mic).toHaveAttribute('width', '15');
    expect(mic).toHaveAttribute('stroke-width', '2.4');
    expect(mic).toHaveClass('x');
    expect(logo).toHaveAttribute('width', '28');
    expect(logo).toHaveAttribute('stroke', 'none');
    const [fill, outline, ticks] = logo.querySelectorAll('path');
    expect(fill).toHaveAttribute('fill-opacity', '0.22');
    expect(outline).toHaveAttribute('stroke-width', '1.6');
    expect(logo.querySelector('circle')).toHaveAttribute('r', '2.6');
    expect(ticks).toHaveAttribute('stroke-width', '1.6');
  });
});
