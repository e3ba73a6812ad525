// The consultant figure of the requirement interview; its moods animate through the style sheet.
import { useId } from 'react';

export const AVATAR_MOOD_LABELS: Record<string, string> = {
  idle: '待命',
  listening: '聆听中',
  thinking: '思考中',
  speaking: '回答中',
};

export type AvatarMood = 'idle' | 'listening' | 'thinking' | 'speaking';

export function getMoodLabel(mood: string): string {
  return Object.hasOwn(AVATAR_MOOD_LABELS, mood) ? AVATAR_MOOD_LABELS[mood] : '待命';
}

export interface AvatarProps {
  mood?: AvatarMood | string;
  size?: number;
  label?: string;
}

export function Avatar({ mood = 'idle', size = 88, label = '澄枢顾问' }: AvatarProps) {
  const px = Math.max(24, Math.round(size));
  const bodyGradient = `av2-body-${useId().replace(/:/g, '')}`;
  return (
    <div
      className={`av2 av2-mood-${mood}`}
      style={{ width: px }}
      role="img"
      aria-label={`${label || 'AI 数字人顾问'} · ${getMoodLabel(mood)}`}
      data-testid="avatar-2d"
    >
      <svg
        className="av2-figure"
        width={px}
        height={px}
        viewBox="0 0 100 100"
        aria-hidden="true"
        focusable="false"
      >
        <defs>
          <linearGradient id={bodyGradient} x1="0" y1="0" x2="0" y2="1">
            <stop offset="0" stopColor="#4F8DFF" />
            <stop offset="1" stopColor="#7B5CFF" />
          </linearGradient>
        </defs>
        <circle
          className="av2-halo"
          cx="50"
          cy="50"
          r="47"
          fill="rgba(79,141,255,0.1)"
          stroke="rgba(123,92,255,0.35)"
        />
        <circle className="av2-wave" cx="50" cy="50" r="42" fill="none" stroke="#22D3EE" />
        <circle className="av2-wave av2-wave--2" cx="50" cy="50" r="42" fill="none" stroke="#22D3EE" />
        <path className="av2-body" d="M18 97c1-17 14-26 32-26s31 9 32 26z" fill={`url(#${bodyGradient})`} />
        <path
          className="av2-collar"
          d="M40 72l10 12 10-12"
          fill="none"
          stroke="#fff"
          strokeOpacity="0.55"
          strokeWidth="3"
        />
        <rect className="av2-neck" x="44" y="62" width="12" height="11" rx="4" fill="#F0C9A8" />
        <circle className="av2-ear" cx="26" cy="46" r="4.5" fill="#F6D4B6" />
        <circle className="av2-ear" cx="74" cy="46" r="4.5" fill="#F6D4B6" />
        <circle className="av2-face" cx="50" cy="44" r="23" fill="#FBE0C4" />
        <path
          className="av2-hair"
          d="M27 42c-2-15 9-24 23-24s25 9 23 24c-4-8-10-12-18-12-6 0-10 3-17 3-5 0-8 3-11 9z"
          fill="#2B3358"
        />
        <path
          className="av2-brow"
          d="M37.5 37.5q4.5-2.5 9 0"
          fill="none"
          stroke="#2B3358"
          strokeWidth="1.8"
          strokeLinecap="round"
        />
        <path
          className="av2-brow"
          d="M53.5 37.5q4.5-2.5 9 0"
          fill="none"
          stroke="#2B3358"
          strokeWidth="1.8"
          strokeLinecap="round"
        />
        <ellipse className="av2-eye" cx="42" cy="43" rx="2.6" ry="3.2" fill="#2B3358" />
        <ellipse className="av2-eye" cx="58" cy="43" rx="2.6" ry="3.2" fill="#2B3358" />
        <ellipse className="av2-mouth" cx="50" cy="54" rx="4.5" ry="1.6" fill="#D9706B" />
        <g className="av2-think" fill="#22D3EE">
          <circle className="av2-think-dot av2-think-dot--1" cx="70" cy="20" r="2.6" />
          <circle className="av2-think-dot av2-think-dot--2" cx="79" cy="14" r="3.4" />
          <circle className="av2-think-dot av2-think-dot--3" cx="89" cy="7" r="4.2" />
        </g>
      </svg>
      {label ? <div className="av2-label">{label}</div> : null}
    </div>
  );
}
